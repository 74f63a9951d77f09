#!/usr/bin/env python3
"""Generates the player-name and country lists into assets/Data/.

- country_names.txt: the English name of the country of every specific culture (a locale with a
  country, "en_US" but not "en") that the system's ICU knows, in ICU's order, each name once;
  groupings such as "World" or "Latin America" are left out. This is the list the game's
  DeviceManager::GetCountryList gives on the same ICU.
- country_names_high.txt: the favoured countries, a fixed list; each must be in country_names.
- english_names_make.txt: common English first names, a fixed list.
- english_names_generated.txt: names made from syllables by a fixed linear congruential
  generator, so every run gives the same file.

The country lists have no final line break: every line of those files is an entry, so a final
break would add an empty country. The name lists end with one (an empty line ends a name list).
ICU is reached through its C library (libicuuc, libicui18n) with ctypes; no Python package is
needed.

Usage: tools/make_name_lists.py [--out DIR]   (default: assets/Data below the repository root)
"""

import argparse
import ctypes
import ctypes.util
import os

URGN_TERRITORY = 1

FAVOURED = [
    "United States", "United Kingdom", "Canada", "Australia", "Germany", "France", "Italy",
    "Spain", "Netherlands", "Sweden", "Poland", "Brazil", "Mexico", "Argentina", "Japan",
    "South Korea", "China", "India", "Indonesia", "Russia",
]

MAKE = """
James John Robert Michael William David Richard Joseph Thomas Charles Daniel Matthew Anthony
Mark Donald Steven Paul Andrew Joshua Kenneth Kevin Brian George Timothy Ronald Edward Jason
Jeffrey Ryan Jacob Gary Nicholas Eric Jonathan Stephen Larry Justin Scott Brandon Benjamin
Samuel Gregory Alexander Frank Patrick Raymond Jack Dennis Jerry Tyler Aaron Jose Adam Nathan
Henry Douglas Zachary Peter Kyle Noah Ethan Jeremy Walter Christian Keith Roger Terry Austin
Sean Gerald Carl Harold Dylan Arthur Lawrence Jordan Jesse Bryan Billy Bruce Gabriel Joe Logan
Alan Juan Albert Willie Elijah Wayne Randy Vincent Mason Roy Ralph Bobby Russell Bradley Philip
Eugene Mary Patricia Jennifer Linda Elizabeth Barbara Susan Jessica Sarah Karen Lisa Nancy
Betty Sandra Margaret Ashley Kimberly Emily Donna Michelle Carol Amanda Melissa Deborah
Stephanie Dorothy Rebecca Sharon Laura Cynthia Amy Kathleen Angela Shirley Brenda Emma Anna
Pamela Nicole Samantha Katherine Christine Helen Debra Rachel Carolyn Janet Maria Catherine
Heather Diane Olivia Julie Joyce Victoria Ruth Virginia Lauren Kelly Christina Joan Evelyn
Judith Andrea Hannah Megan Cheryl Jacqueline Martha Madison Teresa Gloria Sara Janice Ann
Kathryn Abigail Sophia Frances Jean Alice Judy Isabella Julia Grace Amber Denise Danielle
Marilyn Beverly Charlotte Natalie Theresa Diana Brittany Doris Kayla Alexis Lori Marie
""".split()

ONSETS = ["b", "br", "c", "ch", "d", "dr", "f", "g", "gr", "h", "j", "k", "kr", "l", "m", "n",
          "p", "r", "s", "sh", "st", "t", "th", "tr", "v", "w", "z"]
VOWELS = ["a", "e", "i", "o", "u", "ai", "ea", "io", "y"]
CODAS = ["", "", "n", "r", "s", "l", "x", "ck", "th", "nd", "rk"]
GENERATED_COUNT = 400


class Lcg:
    """Numerical Recipes' linear congruential generator: the same names on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def below(self, n):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) % n


def generated_names():
    rng = Lcg(20261230)
    names, seen = [], set()
    while len(names) < GENERATED_COUNT:
        syllables = 2 + rng.below(2)
        name = "".join(ONSETS[rng.below(len(ONSETS))] + VOWELS[rng.below(len(VOWELS))]
                       for _ in range(syllables)) + CODAS[rng.below(len(CODAS))]
        name = name.capitalize()
        if 4 <= len(name) <= 9 and name not in seen:
            seen.add(name)
            names.append(name)
    return names


class Icu:
    """The few ICU C functions the country list needs, found whatever their version suffix."""

    def __init__(self):
        self.uc = ctypes.CDLL(ctypes.util.find_library("icuuc") or "libicuuc.so")
        self.i18n = ctypes.CDLL(ctypes.util.find_library("icui18n") or "libicui18n.so")
        self.suffix = next(s for s in [""] + ["_%d" % v for v in range(100, 40, -1)]
                           if hasattr(self.uc, "uloc_countAvailable" + s))

    def fn(self, lib, name, restype, *argtypes):
        f = getattr(lib, name + self.suffix)
        f.restype, f.argtypes = restype, list(argtypes)
        return f

    def available(self):
        count = self.fn(self.uc, "uloc_countAvailable", ctypes.c_int32)
        get = self.fn(self.uc, "uloc_getAvailable", ctypes.c_char_p, ctypes.c_int32)
        return [get(i).decode() for i in range(count())]

    def country_of(self, locale_id):
        f = self.fn(self.uc, "uloc_getCountry", ctypes.c_int32, ctypes.c_char_p, ctypes.c_char_p,
                    ctypes.c_int32, ctypes.POINTER(ctypes.c_int))
        buf = ctypes.create_string_buffer(16)
        status = ctypes.c_int(0)
        f(locale_id.encode(), buf, 15, ctypes.byref(status))
        return buf.value.decode() if status.value <= 0 else ""

    def is_country(self, code):
        get = self.fn(self.i18n, "uregion_getRegionFromCode", ctypes.c_void_p, ctypes.c_char_p,
                      ctypes.POINTER(ctypes.c_int))
        kind = self.fn(self.i18n, "uregion_getType", ctypes.c_int, ctypes.c_void_p)
        name = self.fn(self.i18n, "uregion_getRegionCode", ctypes.c_char_p, ctypes.c_void_p)
        status = ctypes.c_int(0)
        region = get(code.encode(), ctypes.byref(status))
        return (status.value <= 0 and bool(region) and kind(region) == URGN_TERRITORY
                and name(region).decode() == code)

    def english_country(self, code):
        f = self.fn(self.uc, "uloc_getDisplayCountry", ctypes.c_int32, ctypes.c_char_p,
                    ctypes.c_char_p, ctypes.c_void_p, ctypes.c_int32, ctypes.POINTER(ctypes.c_int))
        buf = (ctypes.c_uint16 * 256)()
        status = ctypes.c_int(0)
        n = f(("_" + code).encode(), b"en", buf, 256, ctypes.byref(status))
        return bytes(buf)[: 2 * n].decode("utf-16-le")


def country_names():
    icu = Icu()
    names = []
    for locale_id in icu.available():
        code = icu.country_of(locale_id)
        if code and icu.is_country(code):
            name = icu.english_country(code)
            if name not in names:
                names.append(name)
    return names


def write(path, lines, final_break):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + ("\n" if final_break else ""))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "Data"))
    out = parser.parse_args().out
    os.makedirs(out, exist_ok=True)
    countries = country_names()
    missing = [c for c in FAVOURED if c not in countries]
    if missing:
        raise SystemExit("favoured countries not in ICU's list: " + ", ".join(missing))
    write(os.path.join(out, "country_names.txt"), countries, False)
    write(os.path.join(out, "country_names_high.txt"), FAVOURED, False)
    write(os.path.join(out, "english_names_make.txt"), MAKE, True)
    write(os.path.join(out, "english_names_generated.txt"), generated_names(), True)


if __name__ == "__main__":
    main()
