/* musl's own rand(), for the musl model's oracle test: built with musl-gcc,
   it prints, for each seed given, the seed and the first values rand()
   returns after srand(seed), one line per seed. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  int count = 8;
  for (int i = 1; i < argc; ++i) {
    unsigned seed = (unsigned)strtoul(argv[i], NULL, 10);
    srand(seed);
    printf("%u", seed);
    for (int k = 0; k < count; ++k) printf(" %d", rand());
    printf("\n");
  }
  return 0;
}
