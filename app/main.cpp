// Process entry of the program.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("KOB 2.359\n");
      return 0;
    }
  }
  std::printf("KOB 2.359\n");
  return 0;
}
