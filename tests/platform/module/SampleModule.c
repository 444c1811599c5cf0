/* A tiny run-time library for the library-loading tests: two exports bound by name. */

int SampleAdd(int a, int b) { return a + b; }

const char* SampleName(void) { return "sample"; }
