// Holds the test executables' shared precompiled headers; never run.
int main() { return 0; }
