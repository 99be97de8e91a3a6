#pragma once
// One job of the bake run beside another instead of after it: a map's zero-fill is serial work
// that would otherwise leave every other core idle.

#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

namespace ew::terrain {

// Runs `beside` on a thread of its own while `main` runs when the bake has more than one thread,
// else (or when no thread can be started) after `main` if it succeeded. Returns main's result
// once both have ended; an exception thrown by `beside` is rethrown here, as if it had run in line.
template <class Beside, class Main>
auto run_alongside(std::uint32_t threads, Beside&& beside, Main&& main) {
    std::exception_ptr failure;
    std::jthread helper;
    if (threads > 1) {
        try {
            helper = std::jthread([&] {
                try {
                    beside();
                } catch (...) {
                    failure = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // No thread to spare: `beside` runs in line below.
        }
    }
    const bool in_line = !helper.joinable();
    auto result = std::forward<Main>(main)();
    if (helper.joinable())
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    if (in_line && result.ok())
        beside();
    return result;
}

} // namespace ew::terrain
