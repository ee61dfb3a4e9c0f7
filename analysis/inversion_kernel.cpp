#include "analysis/inversion_kernel.h"

#include "analysis/avx2_target.h"
#include "analysis/elimination.h"

void InvertAugmentedBaseline(int n, double* re, double* im) {
  elimination::Eliminate(n, re, im);
}

// AVX2 alone does not enable fused multiply-add, and contraction is off: the wider lanes run
// exactly the operations of the baseline.
VIZERAD_AVX2_TARGET void InvertAugmentedAvx2(int n, double* re, double* im) {
  elimination::Eliminate(n, re, im);
}

bool InvertAugmentedHasAvx2() {
  return VIZERAD_CPU_HAS_AVX2();
}

void InvertAugmented(int n, double* re, double* im) {
  if (InvertAugmentedHasAvx2()) {
    InvertAugmentedAvx2(n, re, im);
  } else {
    InvertAugmentedBaseline(n, re, im);
  }
}
