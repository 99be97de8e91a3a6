void main() {
    this is not glsl;
}
