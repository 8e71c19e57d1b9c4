// Holds the test executables' (or the benchmarks') shared precompiled headers; never run.
int main() { return 0; }
