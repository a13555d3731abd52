#!/usr/bin/python3
"""Prints the power-of-ten tables of calc/powers_of_ten.h.

Each power is rounded to the nearest 80-bit extended value (64-bit significand, ties to
even) with exact integer arithmetic, and written as a hexadecimal literal whose mantissa is
the significand, so the compiler stores exactly these bits.
"""


def extended_literal(power: int) -> str:
    exact = 10 ** power
    shift = exact.bit_length() - 64
    if shift <= 0:
        return f"0x{exact << -shift:016X}p{shift:+d}L"
    significand, rest = divmod(exact, 1 << shift)
    half = 1 << (shift - 1)
    if rest > half or (rest == half and significand & 1):
        significand += 1
        if significand == 1 << 64:
            significand >>= 1
            shift += 1
    return f"0x{significand:016X}p{shift:+d}L"


def table(name: str, powers: list[int]) -> str:
    rows = "\n".join(f"    {extended_literal(p)},  // 1e{p}" for p in powers)
    return (f"inline constexpr std::array<long double, {len(powers)}> {name} = {{{{\n"
            f"{rows}\n}}}};\n")


if __name__ == "__main__":
    print(table("kSmallPowersOfTen", list(range(32))))
    print(table("kMediumPowersOfTen", [32 * i for i in range(16)]))
    print(table("kLargePowersOfTen", [512 * i for i in range(10)]))
