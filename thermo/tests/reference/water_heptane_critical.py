#!/usr/bin/env python3
"""Critical point of the feed water (1) / n-heptane (2), x1 = 0.2, Peng-Robinson,
classical one-fluid rule, kij = 0, at 90 significant digits (mpmath), for the
critical-point tests.

Critical data as the tests store them (32-bit floats): water 647.14 K,
22064 kPa, omega 0.344; n-heptane 540.2 K, 2740 kPa, omega 0.35; the cubic
of methane_propane_critical.py (R = 8.31451 kJ/(kmol K), Omega_a and
Omega_b from the exact critical conditions of the cubic).

The critical point of a binary of fixed composition: the molar Gibbs energy
g(x1) at T and p (the one volume root there) has g'' = 0 and g''' = 0 at the
feed. Both by central differences of 1e-15 in x1 at 90 digits; Newton in
(T, ln p), its Jacobian by differences of 1e-30, from 520 K and 3000 kPa.

Run: python3 water_heptane_critical.py
"""
import os
import sys

from mpmath import mp, mpf, log, exp

# The textbook cubic of the methane / propane script, its constants, roots
# and ln phi, with this pair's data.
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import methane_propane_critical as cubic  # noqa: E402

mp.dps = 90
cubic.COMPS = [(cubic.f32(647.14), cubic.f32(22064), cubic.f32(0.344)),
               (cubic.f32(540.2), cubic.f32(2740), cubic.f32(0.35))]
cubic.KIJ = mpf(0)


def g(T, p, x1):
    """Molar Gibbs energy of mixing / RT (ideal part included) on the root of
    lower Gibbs energy."""
    x = [x1, 1 - x1]
    return min(sum(x[i] * (log(x[i]) + l[i]) for i in range(2))
               for l in (cubic.ln_phi(T, p, x, 0), cubic.ln_phi(T, p, x, 1)))


def conditions(T, lnp, x1=mpf("0.2")):
    p, h = exp(lnp), mpf(10) ** -15
    v = [g(T, p, x1 + k * h) for k in (-2, -1, 0, 1, 2)]
    d2 = (v[3] - 2 * v[2] + v[1]) / h ** 2
    d3 = (v[4] - 2 * v[3] + 2 * v[1] - v[0]) / (2 * h ** 3)
    return d2, d3


if __name__ == "__main__":
    T, lnp = mpf(520), log(mpf(3000))
    for _ in range(60):
        r = conditions(T, lnp)
        e = mpf(10) ** -30
        a, b = conditions(T + e, lnp), conditions(T, lnp + e)
        J = [[(a[0] - r[0]) / e, (b[0] - r[0]) / e], [(a[1] - r[1]) / e, (b[1] - r[1]) / e]]
        det = J[0][0] * J[1][1] - J[0][1] * J[1][0]
        dT = (r[0] * J[1][1] - r[1] * J[0][1]) / det
        dl = (J[0][0] * r[1] - J[1][0] * r[0]) / det
        t = 1
        while abs(t * dT) > 5 or abs(t * dl) > mpf("0.1"):
            t /= 2
        T, lnp = T - t * dT, lnp - t * dl
        if abs(dT) < mpf(10) ** -25 and abs(dl) < mpf(10) ** -25:
            break
    print("x1 0.2: Tc %s K, pc %s kPa" % (mp.nstr(T, 12), mp.nstr(exp(lnp), 12)))
