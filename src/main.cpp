// Emberwall: finds its data, reads the configuration and the save, opens the window and plays.
#include "shell/app_assembly.hpp"

int main() {
    return ew::run_game();
}
