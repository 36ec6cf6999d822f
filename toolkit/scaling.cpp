#include "scaling.h"

#include <cmath>

namespace toolkit {

int mulDiv(int value, int numerator, int denominator)
{
    const double exact = static_cast<double>(value) * numerator / denominator;
    return static_cast<int>(std::lround(exact));
}

} // namespace toolkit
