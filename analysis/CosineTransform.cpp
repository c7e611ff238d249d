#include "CosineTransform.h"

#include <cmath>
#include <numbers>

namespace tiravel {

void CosineTransform::prepare(std::size_t m)
{
    if (m == m_)
        return;
    m_ = m;
    plan_.prepare(m);
    cos_.resize(m / 2);
    sin_.resize(m / 2);
    for (std::size_t j = 0; j < m / 2; ++j) {
        const double angle = std::numbers::pi * static_cast<double>(j) / static_cast<double>(m);
        cos_[j] = std::cos(angle);
        sin_[j] = std::sin(angle);
    }
    folded_.resize(m);
}

void CosineTransform::transform(const double* l, double* y)
{
    const std::size_t m = m_;
    double* g = folded_.data();
    // Fold: the even part stays, the odd part is weighted by sin(pi j / M);
    // the odd part's cosine sum is y[1].
    double odd = 0.5 * (l[0] - l[m]);
    g[0] = 0.5 * (l[0] + l[m]);
    g[m / 2] = l[m / 2];
    for (std::size_t j = 1; j < m / 2; ++j) {
        const double sum = 0.5 * (l[j] + l[m - j]);
        const double difference = l[j] - l[m - j];
        g[j] = sum - sin_[j] * difference;
        g[m - j] = sum + sin_[j] * difference;
        odd += cos_[j] * difference;
    }
    plan_.forward(g);
    // Even outputs are the real parts; odd outputs add up the imaginary
    // parts (of the transform with exp(-i...), hence the minus). Half of y
    // so far.
    y[0] = 2.0 * g[0];
    y[m] = 2.0 * g[1];
    y[1] = 2.0 * odd;
    for (std::size_t k = 1; k < m / 2; ++k) {
        y[2 * k] = 2.0 * g[2 * k];
        odd -= g[2 * k + 1];
        y[2 * k + 1] = 2.0 * odd;
    }
}

} // namespace tiravel
