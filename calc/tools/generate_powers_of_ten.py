#!/usr/bin/python3
"""Prints the power-of-ten tables of calc/power_of_ten_factors.h.

Each power is rounded to the nearest 80-bit extended value (64-bit significand, ties to
even) with exact integer arithmetic, and written as its significand and exponent, a pair of
integers that both arithmetics read exactly.
"""


def nearest_extended(power: int) -> tuple[int, int]:
    exact = 10 ** power
    shift = exact.bit_length() - 64
    if shift <= 0:
        return exact << -shift, shift
    significand, rest = divmod(exact, 1 << shift)
    half = 1 << (shift - 1)
    if rest > half or (rest == half and significand & 1):
        significand += 1
        if significand == 1 << 64:
            significand >>= 1
            shift += 1
    return significand, shift


def pair_table(name: str, powers: list[int]) -> str:
    rows = "\n".join(f"    {{0x{s:016X}, {e}}}, // 1e{p}"
                     for p in powers for s, e in [nearest_extended(p)])
    return (f"inline constexpr std::array<PowerOfTenFactor, {len(powers)}> {name} = {{{{\n"
            f"{rows}\n}}}};\n")


TABLES = [("Small", list(range(32))), ("Medium", [32 * i for i in range(16)]),
          ("Large", [512 * i for i in range(10)])]

if __name__ == "__main__":
    for size, powers in TABLES:
        print(pair_table(f"k{size}PowerOfTenFactors", powers))
