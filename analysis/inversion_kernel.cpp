#include "analysis/inversion_kernel.h"

#include "analysis/elimination.h"

void InvertAugmentedBaseline(int n, double* re, double* im) {
  elimination::Eliminate(n, re, im);
}

// AVX2 alone does not enable fused multiply-add, and contraction is off: the wider lanes run
// exactly the operations of the baseline.
__attribute__((target("avx2"))) void InvertAugmentedAvx2(int n, double* re, double* im) {
  elimination::Eliminate(n, re, im);
}

bool InvertAugmentedHasAvx2() {
  return __builtin_cpu_supports("avx2");
}

void InvertAugmented(int n, double* re, double* im) {
  if (InvertAugmentedHasAvx2()) {
    InvertAugmentedAvx2(n, re, im);
  } else {
    InvertAugmentedBaseline(n, re, im);
  }
}
