#!/usr/bin/env python3
"""Reference temperature of T(p, eta) for two dense fluids, PR.

CO2/n-hexadecane, kij 0.1, z1 0.95, at 14,748 kPa and eta(V) 0.175815821:
both phases have one root of the cubic; the phase with the fraction eta is
the one poorer in CO2 (y1 0.778) and the lighter by mass (706 against
779 kg/m3), so it is the vapour. Textbook Peng-Robinson (classical one-fluid
rule), Omega_a and Omega_b from their closed forms, the critical data as
32-bit floats (as stored); no part of the engine is used. Newton in mpmath
(40 digits) on
    ln K_i + ln phi_i(y) - ln phi_i(x) = 0,  sum (y_i - x_i) = 0,
x_i = z_i / (1 + eta (K_i - 1)), y_i = K_i x_i, unknowns ln K_1, ln K_2,
ln T, from K and T near the split (x1 0.987, y1 0.778, 307 K).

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
COMPS = [(304.12, 7374, 0.225, 44.01), (723.0, 1400, 0.718, 226.44)]  # Tc K, pc kPa, omega, M
KIJ = mp.mpf("0.1")


def cubic(T, p, x):
    a, b = [], []
    for tc, pc, w, _ in COMPS:
        tc, pc, w = mp.mpf(f32(tc)), mp.mpf(f32(pc)), mp.mpf(f32(w))
        m = mp.mpf("0.37464") + mp.mpf("1.54226") * w - mp.mpf("0.26992") * w * w
        a.append(OA * tc * tc / pc * (1 + m * (1 - mp.sqrt(T / tc))) ** 2)
        b.append(OB * tc / pc)
    aij = [[mp.sqrt(a[i] * a[j]) * (1 - (0 if i == j else KIJ)) for j in range(2)]
           for i in range(2)]
    am = sum(x[i] * x[j] * aij[i][j] for i in range(2) for j in range(2))
    bm = x[0] * b[0] + x[1] * b[1]
    A, B = am * p / T ** 2, bm * p / T  # (R cancels: a over R^2, b over R)
    c2, c1, c0 = B - 1, A - 3 * B * B - 2 * B, -(A * B - B * B - B ** 3)
    zs = sorted(r.real for r in mp.polyroots([1, c2, c1, c0], maxsteps=200, extraprec=200)
                if abs(r.imag) < mp.mpf(10) ** -30 and r.real > B)
    return zs, A, B, am, bm, aij, b


def ln_phi(T, p, x, vapour):
    zs, A, B, am, bm, aij, b = cubic(T, p, x)
    Z = zs[-1] if vapour else zs[0]
    out = []
    for i in range(2):
        s = sum(x[j] * aij[i][j] for j in range(2))
        out.append(b[i] / bm * (Z - 1) - mp.log(Z - B) - A / (B * (D1 - D2)) *
                   (2 * s / am - b[i] / bm) * mp.log((Z + D1 * B) / (Z + D2 * B)))
    return out


def solve(z, p, eta):
    p, eta = mp.mpf(p), mp.mpf(eta)
    z = [mp.mpf(v) for v in z]

    def phases(u):
        K = [mp.exp(u[0]), mp.exp(u[1])]
        x = [z[i] / (1 + eta * (K[i] - 1)) for i in range(2)]
        y = [K[i] * x[i] for i in range(2)]
        return x, y

    def residual(*u):
        x, y = phases(u)
        sx, sy = sum(x), sum(y)
        T = mp.exp(u[2])
        lx = ln_phi(T, p, [v / sx for v in x], False)
        ly = ln_phi(T, p, [v / sy for v in y], True)
        return [u[i] + ly[i] - lx[i] for i in range(2)] + [sy - sx]

    u = mp.findroot(residual, [mp.log(mp.mpf("0.778") / mp.mpf("0.987")),
                               mp.log(mp.mpf("0.222") / mp.mpf("0.013")), mp.log(307)])
    T = mp.exp(u[2])
    x, y = phases(u)
    for name, c in (("x", x), ("y", y)):
        zs = cubic(T, p, c)[0]
        M = c[0] * COMPS[0][3] + c[1] * COMPS[1][3]
        print(f"  {name}1 {mp.nstr(c[0], 9)}  roots {len(zs)}  "
              f"density {mp.nstr(M / (zs[0] * R * T / p), 6)} kg/m3")
    return T


for label, z in (("exact", [0.95, 0.05]),
                 ("32-bit", [f32(0.95) / (f32(0.95) + f32(0.05)),
                             f32(0.05) / (f32(0.95) + f32(0.05))])):
    print(label)
    print("  T", mp.nstr(solve(z, 14748, "0.175815821"), 12), "K")
