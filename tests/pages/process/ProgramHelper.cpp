// A program for the external-program page tests: writes its arguments, one a line, to the file
// named by its first argument, then waits until it is ended.

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 3;
  for (int i = 2; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  for (;;) pause();
}
