#pragma once

#include <cmath>

namespace tiravel {

template <typename F>
double minimiseBrent(F f, double a, double b, double tolerance, double& xAtMinimum)
{
    constexpr double golden = 0.3819660112501051; // (3 - sqrt 5) / 2
    constexpr double epsilon = 1.4901161193847656e-08; // sqrt of the machine epsilon
    double x = a + golden * (b - a);
    double w = x, v = x;
    double fx = f(x);
    double fw = fx, fv = fx;
    double d = 0.0, e = 0.0;
    for (int iteration = 0; iteration < 60; ++iteration) {
        const double middle = 0.5 * (a + b);
        const double tol1 = epsilon * std::fabs(x) + tolerance / 3.0;
        const double tol2 = 2.0 * tol1;
        if (std::fabs(x - middle) <= tol2 - 0.5 * (b - a))
            break;
        bool golden_step = true;
        if (std::fabs(e) > tol1) {
            // Parabola through x, v and w.
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0)
                p = -p;
            else
                q = -q;
            r = e;
            e = d;
            if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2)
                    d = x < middle ? tol1 : -tol1;
                golden_step = false;
            }
        }
        if (golden_step) {
            e = (x < middle ? b : a) - x;
            d = golden * e;
        }
        const double u = std::fabs(d) >= tol1 ? x + d : x + (d > 0 ? tol1 : -tol1);
        const double fu = f(u);
        if (fu <= fx) {
            if (u < x)
                b = x;
            else
                a = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = fu;
        } else {
            if (u < x)
                a = u;
            else
                b = u;
            if (fu <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u, fv = fu;
            }
        }
    }
    xAtMinimum = x;
    return fx;
}

} // namespace tiravel
