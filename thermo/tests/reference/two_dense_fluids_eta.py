#!/usr/bin/env python3
"""Reference T(p, eta) and p(T, eta) of CO2 with heavy alkanes and of water
with alkanes and ethyl acetate, PR.

Textbook Peng-Robinson (classical one-fluid rule, kij as given), Omega_a and
Omega_b from their closed forms, the critical data as 32-bit floats (as
stored); no part of the engine is used. Newton in mpmath (40 digits) on
    ln K_i + ln phi_i(y) - ln phi_i(x) = 0,  sum (y_i - x_i) = 0,
x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i (y the vapour), unknowns
ln K_1, ln K_2 and ln T or ln p, from K and T or p near the split. Each
phase is printed with its number of roots and its density: where each has
one root the vapour is the lighter by mass.

  CO2/nC16 kij 0.1, z1 0.95, 14,748 kPa, eta 0.175815821: two dense fluids;
    the vapour is the one poorer in CO2 (y1 0.778).
  CO2/nC16 kij 0.1, z1 0.95, 348.565846 K, eta 0.820658684.
  CO2/nC10 kij 0.114, z1 0.8, 482.349533 K, eta 0.682103097.
  CO2/nC10 kij 0.114, z1 0.9, 14,748 kPa, eta 0.766386092: the first split
    on heating (that eta again near 392.5 K).
  CCl4/methane kij 0, z1 0.2, 10,000 kPa, eta 0.5: on the piece of that line
    from the feed's critical point (the one from low pressure ends at a
    three-phase line below 10 MPa).
  Water with n-hexane, n-heptane and ethyl acetate, kij 0, z1 0.8, eta 0.5:
    a water-rich liquid beside a fluid rich in the other component, two
    phases that never merge on compression (no critical point between them).
    Ethyl acetate at 519.754089 K has the split twice: 6,995.21 and
    9,999.91 kPa.

Run: python3 two_dense_fluids_eta.py
"""
import struct

import mpmath as mp

mp.mp.dps = 40


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


S = (mp.mpf(2) ** mp.mpf(4.5) + 13) ** (mp.mpf(1) / 3)
OB = -mp.mpf(1) / 32 - 21 / (32 * S) + 3 * S / 32
OA = mp.mpf(10) / 3 * OB * OB + mp.mpf(4) / 3 * OB + mp.mpf(1) / 3
D1, D2 = 1 + mp.sqrt(2), 1 - mp.sqrt(2)
R = mp.mpf("8.314462618")  # only for the densities
CO2 = (304.12, 7374, 0.225, 44.01)  # Tc K, pc kPa, omega, M
NC10 = (617.7, 2110, 0.49, 142.285)
NC16 = (723.0, 1400, 0.718, 226.44)
WATER = (647.14, 22064, 0.344, 18.015)
NC6 = (507.6, 3025, 0.3, 86.177)
NC7 = (540.2, 2740, 0.35, 100.204)
ETAC = (523.3, 3880, 0.366, 88.106)
CCL4 = (556.35, 4560, 0.193, 153.82)
C1 = (190.56, 4599, 0.011, 16.043)


def cubic(comps, kij, T, p, x):
    a, b = [], []
    for tc, pc, w, _ in comps:
        tc, pc, w = mp.mpf(f32(tc)), mp.mpf(f32(pc)), mp.mpf(f32(w))
        m = mp.mpf("0.37464") + mp.mpf("1.54226") * w - mp.mpf("0.26992") * w * w
        a.append(OA * tc * tc / pc * (1 + m * (1 - mp.sqrt(T / tc))) ** 2)
        b.append(OB * tc / pc)
    aij = [[mp.sqrt(a[i] * a[j]) * (1 - (0 if i == j else mp.mpf(kij))) for j in range(2)]
           for i in range(2)]
    am = sum(x[i] * x[j] * aij[i][j] for i in range(2) for j in range(2))
    bm = x[0] * b[0] + x[1] * b[1]
    A, B = am * p / T ** 2, bm * p / T  # (R cancels: a over R^2, b over R)
    c2, c1, c0 = B - 1, A - 3 * B * B - 2 * B, -(A * B - B * B - B ** 3)
    zs = sorted(r.real for r in mp.polyroots([1, c2, c1, c0], maxsteps=200, extraprec=200)
                if abs(r.imag) < mp.mpf(10) ** -30 and r.real > B)
    return zs, A, B, am, bm, aij, b


def ln_phi(comps, kij, T, p, x, vapour):
    zs, A, B, am, bm, aij, b = cubic(comps, kij, T, p, x)
    Z = zs[-1] if vapour else zs[0]
    out = []
    for i in range(2):
        s = sum(x[j] * aij[i][j] for j in range(2))
        out.append(b[i] / bm * (Z - 1) - mp.log(Z - B) - A / (B * (D1 - D2)) *
                   (2 * s / am - b[i] / bm) * mp.log((Z + D1 * B) / (Z + D2 * B)))
    return out


def solve(comps, kij, z, eta, fixed, by_t, x1, y1, guess):
    """T (by_t: at the pressure fixed) or p (at the temperature fixed)."""
    fixed, eta = mp.mpf(fixed), mp.mpf(eta)
    z = [mp.mpf(v) for v in z]

    def state(u):
        K = [mp.exp(u[0]), mp.exp(u[1])]
        x = [z[i] / (1 + eta * (K[i] - 1)) for i in range(2)]
        y = [K[i] * x[i] for i in range(2)]
        T, p = (mp.exp(u[2]), fixed) if by_t else (fixed, mp.exp(u[2]))
        return x, y, T, p

    def residual(*u):
        x, y, T, p = state(u)
        sx, sy = sum(x), sum(y)
        lx = ln_phi(comps, kij, T, p, [v / sx for v in x], False)
        ly = ln_phi(comps, kij, T, p, [v / sy for v in y], True)
        return [u[i] + ly[i] - lx[i] for i in range(2)] + [sy - sx]

    u = mp.findroot(residual, [mp.log(mp.mpf(y1) / mp.mpf(x1)),
                               mp.log((1 - mp.mpf(y1)) / (1 - mp.mpf(x1))),
                               mp.log(guess)])
    x, y, T, p = state(u)
    for name, c in (("x", x), ("y", y)):
        zs = cubic(comps, kij, T, p, c)[0]
        M = c[0] * comps[0][3] + c[1] * comps[1][3]
        print(f"    {name}1 {mp.nstr(c[0], 9)}  roots {len(zs)}  "
              f"density {mp.nstr(M / (zs[0] * R * T / p), 6)} kg/m3")
    return mp.exp(u[2])


def feeds(z1):
    single = f32(z1) + f32(1 - z1)
    return (("exact", [z1, 1 - z1]), ("32-bit", [f32(z1) / single, f32(1 - z1) / single]))


CASES = [
    ("CO2/nC16 T(14748 kPa, eta 0.175815821)", [CO2, NC16], 0.1, 0.95, "0.175815821",
     14748, True, 0.987, 0.778, 307),
    ("CO2/nC16 p(348.565846 K, eta 0.820658684)", [CO2, NC16], 0.1, 0.95, "0.820658684",
     "348.565846", False, 0.7527, 0.9931, 14748),
    ("CO2/nC10 p(482.349533 K, eta 0.682103097)", [CO2, NC10], 0.114, 0.8, "0.682103097",
     "482.349533", False, 0.605, 0.8909, 14748),
    ("CO2/nC10 T(14748 kPa, eta 0.766386092)", [CO2, NC10], 0.114, 0.9, "0.766386092", 14748,
     True, 0.8905, 0.9029, 348.5),
    ("CCl4/C1 T(10000 kPa, eta 0.5)", [CCL4, C1], 0, 0.2, "0.5", 10000, True, 0.38564, 0.01436,
     203.4),
    ("water/nC6 p(529.450256 K, eta 0.5)", [WATER, NC6], 0, 0.8, "0.5", "529.450256", False,
     0.99953, 0.60047, 10000),
    ("water/nC7 p(528.466675 K, eta 0.5)", [WATER, NC7], 0, 0.8, "0.5", "528.466675", False,
     0.99985, 0.60015, 10000),
    ("water/ethyl acetate p(519.754089 K, eta 0.5)", [WATER, ETAC], 0, 0.8, "0.5",
     "519.754089", False, 0.9967, 0.6033, 6995),
    ("water/ethyl acetate p(519.754089 K, eta 0.5), the second", [WATER, ETAC], 0, 0.8, "0.5",
     "519.754089", False, 0.9975, 0.6025, 10000),
]

for name, comps, kij, z1, eta, fixed, by_t, x1, y1, guess in CASES:
    print(name)
    for label, z in feeds(z1):
        v = solve(comps, kij, z, eta, fixed, by_t, x1, y1, guess)
        print(f"  {label}: {mp.nstr(v, 12)} {'K' if by_t else 'kPa'}")
