#pragma once

#include "analysis/complex_math.h"

// Gauss-Jordan inversion of the n x n block m, which is used as the working matrix and
// overwritten. A row exchange happens only on an exactly zero diagonal entry. Throws
// FatalErrorException with ErrorCode::MatrixNotInvertible on an exactly zero column.
ComplexMatrix InvertMatrix(ComplexMatrix& m, int n);
