#pragma once

// Gauss-Jordan inversion of the sweep's internal block, on storage the caller owns, so that
// every point is inverted without creating blocks on the heap. Internal to analysis/.
//
// Layout: n rows of the augmented matrix [M | R], each 2n entries wide (columns 0..n-1 hold
// M, columns n..2n-1 hold R). Real and imaginary parts sit in two separate arrays of
// n * 2n doubles, so that every row operation is a plain loop over independent entries.
// The caller fills the M half; the kernel sets the R half to the identity, runs the
// elimination and leaves the reduced matrix in the M half and the inverse in the R half.
// Rows are exchanged only where the pivot is needed: column c pivots on the first row from c
// whose entry is not exactly (0, 0); no magnitude search, no tolerance.
//
// Every entry goes through exactly the IEEE operations of the textbook row operations
// (complex quotient, product and difference in their written order, over all columns), so the
// bits equal those of the element-by-element formulation, signed zeros and infinities
// included. Throws FatalErrorException (ErrorCode::MatrixNotInvertible) on an exactly zero
// column.
void InvertAugmented(int n, double* re, double* im);

// The two compiled variants InvertAugmented chooses from, by what the processor offers. They
// give the same bits; both are public so that tests can hold each to that.
void InvertAugmentedBaseline(int n, double* re, double* im);
void InvertAugmentedAvx2(int n, double* re, double* im);  // only where the processor has AVX2
bool InvertAugmentedHasAvx2();
