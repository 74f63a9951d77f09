// The region tables of the browser build, which has no ICU: the countries and the order of the
// specific cultures as ICU 72 (Debian 12's libicu72) gives them to the desktop build, so both
// builds name and list the same countries.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "platform/device/Region.h"

namespace rs {

namespace {

// One row of the table below. Both views point at string literals, which live as long as the
// program, so a row and any pointer to it stay valid without anyone owning them.
struct Country {
  // The search key: two upper-case letters. FindCountry searches by halves, so a new row has to go
  // in at its place in ascending byte order, and a code must appear only once for the name to be
  // unambiguous.
  std::string_view code;
  // UTF-8 text handed out as it stands, marks included, so a caller who wants "Reunion" to match
  // "Réunion" compares through Culture::EqualIgnoringNonSpace and not with ==.
  std::string_view englishName;
};

// Every territory ICU knows, by code.
constexpr Country kCountries[] = {
    {"AC", "Ascension Island"},
    {"AD", "Andorra"},
    {"AE", "United Arab Emirates"},
    {"AF", "Afghanistan"},
    {"AG", "Antigua & Barbuda"},
    {"AI", "Anguilla"},
    {"AL", "Albania"},
    {"AM", "Armenia"},
    {"AO", "Angola"},
    {"AQ", "Antarctica"},
    {"AR", "Argentina"},
    {"AS", "American Samoa"},
    {"AT", "Austria"},
    {"AU", "Australia"},
    {"AW", "Aruba"},
    {"AX", "Åland Islands"},
    {"AZ", "Azerbaijan"},
    {"BA", "Bosnia & Herzegovina"},
    {"BB", "Barbados"},
    {"BD", "Bangladesh"},
    {"BE", "Belgium"},
    {"BF", "Burkina Faso"},
    {"BG", "Bulgaria"},
    {"BH", "Bahrain"},
    {"BI", "Burundi"},
    {"BJ", "Benin"},
    {"BL", "St. Barthélemy"},
    {"BM", "Bermuda"},
    {"BN", "Brunei"},
    {"BO", "Bolivia"},
    {"BQ", "Caribbean Netherlands"},
    {"BR", "Brazil"},
    {"BS", "Bahamas"},
    {"BT", "Bhutan"},
    {"BV", "Bouvet Island"},
    {"BW", "Botswana"},
    {"BY", "Belarus"},
    {"BZ", "Belize"},
    {"CA", "Canada"},
    {"CC", "Cocos (Keeling) Islands"},
    {"CD", "Congo - Kinshasa"},
    {"CF", "Central African Republic"},
    {"CG", "Congo - Brazzaville"},
    {"CH", "Switzerland"},
    {"CI", "Côte d’Ivoire"},
    {"CK", "Cook Islands"},
    {"CL", "Chile"},
    {"CM", "Cameroon"},
    {"CN", "China"},
    {"CO", "Colombia"},
    {"CP", "Clipperton Island"},
    {"CR", "Costa Rica"},
    {"CU", "Cuba"},
    {"CV", "Cape Verde"},
    {"CW", "Curaçao"},
    {"CX", "Christmas Island"},
    {"CY", "Cyprus"},
    {"CZ", "Czechia"},
    {"DE", "Germany"},
    {"DG", "Diego Garcia"},
    {"DJ", "Djibouti"},
    {"DK", "Denmark"},
    {"DM", "Dominica"},
    {"DO", "Dominican Republic"},
    {"DZ", "Algeria"},
    {"EA", "Ceuta & Melilla"},
    {"EC", "Ecuador"},
    {"EE", "Estonia"},
    {"EG", "Egypt"},
    {"EH", "Western Sahara"},
    {"ER", "Eritrea"},
    {"ES", "Spain"},
    {"ET", "Ethiopia"},
    {"FI", "Finland"},
    {"FJ", "Fiji"},
    {"FK", "Falkland Islands"},
    {"FM", "Micronesia"},
    {"FO", "Faroe Islands"},
    {"FR", "France"},
    {"GA", "Gabon"},
    {"GB", "United Kingdom"},
    {"GD", "Grenada"},
    {"GE", "Georgia"},
    {"GF", "French Guiana"},
    {"GG", "Guernsey"},
    {"GH", "Ghana"},
    {"GI", "Gibraltar"},
    {"GL", "Greenland"},
    {"GM", "Gambia"},
    {"GN", "Guinea"},
    {"GP", "Guadeloupe"},
    {"GQ", "Equatorial Guinea"},
    {"GR", "Greece"},
    {"GS", "South Georgia & South Sandwich Islands"},
    {"GT", "Guatemala"},
    {"GU", "Guam"},
    {"GW", "Guinea-Bissau"},
    {"GY", "Guyana"},
    {"HK", "Hong Kong SAR China"},
    {"HM", "Heard & McDonald Islands"},
    {"HN", "Honduras"},
    {"HR", "Croatia"},
    {"HT", "Haiti"},
    {"HU", "Hungary"},
    {"IC", "Canary Islands"},
    {"ID", "Indonesia"},
    {"IE", "Ireland"},
    {"IL", "Israel"},
    {"IM", "Isle of Man"},
    {"IN", "India"},
    {"IO", "British Indian Ocean Territory"},
    {"IQ", "Iraq"},
    {"IR", "Iran"},
    {"IS", "Iceland"},
    {"IT", "Italy"},
    {"JE", "Jersey"},
    {"JM", "Jamaica"},
    {"JO", "Jordan"},
    {"JP", "Japan"},
    {"KE", "Kenya"},
    {"KG", "Kyrgyzstan"},
    {"KH", "Cambodia"},
    {"KI", "Kiribati"},
    {"KM", "Comoros"},
    {"KN", "St. Kitts & Nevis"},
    {"KP", "North Korea"},
    {"KR", "South Korea"},
    {"KW", "Kuwait"},
    {"KY", "Cayman Islands"},
    {"KZ", "Kazakhstan"},
    {"LA", "Laos"},
    {"LB", "Lebanon"},
    {"LC", "St. Lucia"},
    {"LI", "Liechtenstein"},
    {"LK", "Sri Lanka"},
    {"LR", "Liberia"},
    {"LS", "Lesotho"},
    {"LT", "Lithuania"},
    {"LU", "Luxembourg"},
    {"LV", "Latvia"},
    {"LY", "Libya"},
    {"MA", "Morocco"},
    {"MC", "Monaco"},
    {"MD", "Moldova"},
    {"ME", "Montenegro"},
    {"MF", "St. Martin"},
    {"MG", "Madagascar"},
    {"MH", "Marshall Islands"},
    {"MK", "North Macedonia"},
    {"ML", "Mali"},
    {"MM", "Myanmar (Burma)"},
    {"MN", "Mongolia"},
    {"MO", "Macao SAR China"},
    {"MP", "Northern Mariana Islands"},
    {"MQ", "Martinique"},
    {"MR", "Mauritania"},
    {"MS", "Montserrat"},
    {"MT", "Malta"},
    {"MU", "Mauritius"},
    {"MV", "Maldives"},
    {"MW", "Malawi"},
    {"MX", "Mexico"},
    {"MY", "Malaysia"},
    {"MZ", "Mozambique"},
    {"NA", "Namibia"},
    {"NC", "New Caledonia"},
    {"NE", "Niger"},
    {"NF", "Norfolk Island"},
    {"NG", "Nigeria"},
    {"NI", "Nicaragua"},
    {"NL", "Netherlands"},
    {"NO", "Norway"},
    {"NP", "Nepal"},
    {"NR", "Nauru"},
    {"NU", "Niue"},
    {"NZ", "New Zealand"},
    {"OM", "Oman"},
    {"PA", "Panama"},
    {"PE", "Peru"},
    {"PF", "French Polynesia"},
    {"PG", "Papua New Guinea"},
    {"PH", "Philippines"},
    {"PK", "Pakistan"},
    {"PL", "Poland"},
    {"PM", "St. Pierre & Miquelon"},
    {"PN", "Pitcairn Islands"},
    {"PR", "Puerto Rico"},
    {"PS", "Palestinian Territories"},
    {"PT", "Portugal"},
    {"PW", "Palau"},
    {"PY", "Paraguay"},
    {"QA", "Qatar"},
    {"RE", "Réunion"},
    {"RO", "Romania"},
    {"RS", "Serbia"},
    {"RU", "Russia"},
    {"RW", "Rwanda"},
    {"SA", "Saudi Arabia"},
    {"SB", "Solomon Islands"},
    {"SC", "Seychelles"},
    {"SD", "Sudan"},
    {"SE", "Sweden"},
    {"SG", "Singapore"},
    {"SH", "St. Helena"},
    {"SI", "Slovenia"},
    {"SJ", "Svalbard & Jan Mayen"},
    {"SK", "Slovakia"},
    {"SL", "Sierra Leone"},
    {"SM", "San Marino"},
    {"SN", "Senegal"},
    {"SO", "Somalia"},
    {"SR", "Suriname"},
    {"SS", "South Sudan"},
    {"ST", "São Tomé & Príncipe"},
    {"SV", "El Salvador"},
    {"SX", "Sint Maarten"},
    {"SY", "Syria"},
    {"SZ", "Eswatini"},
    {"TA", "Tristan da Cunha"},
    {"TC", "Turks & Caicos Islands"},
    {"TD", "Chad"},
    {"TF", "French Southern Territories"},
    {"TG", "Togo"},
    {"TH", "Thailand"},
    {"TJ", "Tajikistan"},
    {"TK", "Tokelau"},
    {"TL", "Timor-Leste"},
    {"TM", "Turkmenistan"},
    {"TN", "Tunisia"},
    {"TO", "Tonga"},
    {"TR", "Turkey"},
    {"TT", "Trinidad & Tobago"},
    {"TV", "Tuvalu"},
    {"TW", "Taiwan"},
    {"TZ", "Tanzania"},
    {"UA", "Ukraine"},
    {"UG", "Uganda"},
    {"UM", "U.S. Outlying Islands"},
    {"US", "United States"},
    {"UY", "Uruguay"},
    {"UZ", "Uzbekistan"},
    {"VA", "Vatican City"},
    {"VC", "St. Vincent & Grenadines"},
    {"VE", "Venezuela"},
    {"VG", "British Virgin Islands"},
    {"VI", "U.S. Virgin Islands"},
    {"VN", "Vietnam"},
    {"VU", "Vanuatu"},
    {"WF", "Wallis & Futuna"},
    {"WS", "Samoa"},
    {"XK", "Kosovo"},
    {"YE", "Yemen"},
    {"YT", "Mayotte"},
    {"ZA", "South Africa"},
    {"ZM", "Zambia"},
    {"ZW", "Zimbabwe"},
};

// The country of each specific culture ICU lists, in its order.
constexpr std::string_view kCultureCountries[] = {
    "NA", "ZA", "CM", "GH", "ET", "AE", "BH", "DJ", "DZ", "EG", "EH", "ER", "IL", "IQ", "JO", "KM",
    "KW", "LB", "LY", "MA", "MR", "OM", "PS", "QA", "SA", "SD", "SO", "SS", "SY", "TD", "TN", "YE",
    "IN", "TZ", "ES", "AZ", "AZ", "CM", "BY", "ZM", "TZ", "BG", "IN", "IN", "ML", "BD", "IN", "CN",
    "IN", "FR", "IN", "BA", "BA", "AD", "ES", "FR", "IT", "BD", "IN", "RU", "PH", "UG", "US", "IQ",
    "IR", "CZ", "RU", "GB", "DK", "GL", "KE", "AT", "BE", "CH", "DE", "IT", "LI", "LU", "NE", "IN",
    "DE", "CM", "SN", "BT", "KE", "GH", "TG", "CY", "GR", "AE", "AG", "AI", "AS", "AT", "AU", "BB",
    "BE", "BI", "BM", "BS", "BW", "BZ", "CA", "CC", "CH", "CK", "CM", "CX", "CY", "DE", "DG", "DK",
    "DM", "ER", "FI", "FJ", "FK", "FM", "GB", "GD", "GG", "GH", "GI", "GM", "GU", "GY", "HK", "IE",
    "IL", "IM", "IN", "IO", "JE", "JM", "KE", "KI", "KN", "KY", "LC", "LR", "LS", "MG", "MH", "MO",
    "MP", "MS", "MT", "MU", "MV", "MW", "MY", "NA", "NF", "NG", "NL", "NR", "NU", "NZ", "PG", "PH",
    "PK", "PN", "PR", "PW", "RW", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SL", "SS", "SX", "SZ",
    "TC", "TK", "TO", "TT", "TV", "TZ", "UG", "UM", "US", "US", "VC", "VG", "VI", "VU", "WS", "ZA",
    "ZM", "ZW", "AR", "BO", "BR", "BZ", "CL", "CO", "CR", "CU", "DO", "EA", "EC", "ES", "GQ", "GT",
    "HN", "IC", "MX", "NI", "PA", "PE", "PH", "PR", "PY", "SV", "US", "UY", "VE", "EE", "ES", "CM",
    "AF", "IR", "BF", "CM", "GH", "GM", "GN", "GW", "LR", "MR", "NE", "NG", "SL", "SN", "BF", "CM",
    "GH", "GM", "GN", "GW", "LR", "MR", "NE", "NG", "SL", "SN", "FI", "PH", "DK", "FO", "BE", "BF",
    "BI", "BJ", "BL", "CA", "CD", "CF", "CG", "CH", "CI", "CM", "DJ", "DZ", "FR", "GA", "GF", "GN",
    "GP", "GQ", "HT", "KM", "LU", "MA", "MC", "MF", "MG", "ML", "MQ", "MR", "MU", "NC", "NE", "PF",
    "PM", "RE", "RW", "SC", "SN", "SY", "TD", "TG", "TN", "VU", "WF", "YT", "IT", "NL", "GB", "IE",
    "GB", "ES", "CH", "FR", "LI", "IN", "KE", "IM", "GH", "NE", "NG", "US", "IL", "IN", "IN", "BA",
    "HR", "DE", "HU", "AM", "ID", "NG", "CN", "IS", "CH", "IT", "SM", "VA", "JP", "CM", "TZ", "ID",
    "GE", "DZ", "KE", "TZ", "CV", "BR", "ML", "KE", "KZ", "CM", "GL", "KE", "KH", "IN", "KP", "KR",
    "IN", "IN", "IN", "TZ", "CM", "DE", "TR", "GB", "KG", "TZ", "LU", "UG", "US", "AO", "CD", "CF",
    "CG", "LA", "IQ", "IR", "LT", "CD", "KE", "KE", "LV", "IN", "KE", "TZ", "KE", "MU", "MG", "MZ",
    "CM", "NZ", "MK", "IN", "MN", "IN", "IN", "BN", "ID", "MY", "SG", "MT", "CM", "MM", "IR", "NA",
    "NO", "SJ", "ZW", "IN", "NP", "AW", "BE", "BQ", "CW", "NL", "SR", "SX", "CM", "NO", "CM", "SS",
    "UG", "ET", "KE", "IN", "GE", "RU", "PK", "IN", "NG", "PL", "AF", "PK", "AO", "BR", "CH", "CV",
    "GQ", "GW", "LU", "MO", "MZ", "PT", "ST", "TL", "BO", "EC", "PE", "IN", "CH", "BI", "MD", "RO",
    "TZ", "BY", "KG", "KZ", "MD", "RU", "UA", "RW", "TZ", "IN", "RU", "KE", "IN", "TZ", "IT", "PK",
    "IN", "FI", "NO", "SE", "MZ", "ML", "CF", "MA", "MA", "LK", "SK", "SI", "FI", "ZW", "DJ", "ET",
    "KE", "SO", "AL", "MK", "XK", "BA", "ME", "RS", "XK", "BA", "ME", "RS", "XK", "ID", "AX", "FI",
    "SE", "CD", "KE", "TZ", "UG", "IN", "LK", "MY", "SG", "IN", "KE", "UG", "TJ", "TH", "ER", "ET",
    "TM", "TO", "CY", "TR", "RU", "NE", "MA", "CN", "UA", "IN", "PK", "AF", "UZ", "UZ", "LR", "LR",
    "VN", "TZ", "CH", "SN", "ZA", "UG", "CM", "BJ", "NG", "BR", "CO", "VE", "CN", "HK", "MA", "CN",
    "HK", "MO", "SG", "HK", "MO", "TW", "ZA",
};

// Changes only the bytes a to z, so "re" becomes "RE" under any C locale. The bytes of a
// multi-byte UTF-8 character all lie above the ASCII range and pass through untouched, which keeps
// the text's length and encoding as they were.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Returns the table row for an upper-case code, or null when there is none. The pointer leads into
// kCountries and not into the argument, so it stays good after the text behind `code` is gone;
// EnglishName depends on this when it passes a temporary string.
const Country* FindCountry(std::string_view code) {
  const auto* end = std::end(kCountries);
  // A binary search for the first row whose code is not less than the one asked for. It relies on
  // kCountries being sorted by code: a row out of place could make itself or its neighbours
  // impossible to find, with no error at compile time.
  const auto* found =
      std::lower_bound(std::begin(kCountries), end, code,
                       [](const Country& c, std::string_view k) { return c.code < k; });
  // The search gives a position even when the code is missing, so both tests are needed. "AB"
  // lands on the "AC" row and fails the comparison; "ZZ" sorts after "ZW", lands on the end and
  // must not be dereferenced. An empty code lands on the first row and fails the comparison too.
  return found != end && found->code == code ? found : nullptr;
}

// The Latin letters with marks the country names and player names of the game hold, each with
// its base letter: enough for the comparison below without ICU's collation.
constexpr std::pair<std::string_view, char> kMarkedLetters[] = {
    {"à", 'a'}, {"á", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"å", 'a'}, {"ç", 'c'}, {"è", 'e'},
    {"é", 'e'}, {"ê", 'e'}, {"ë", 'e'}, {"ì", 'i'}, {"í", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"ñ", 'n'},
    {"ò", 'o'}, {"ó", 'o'}, {"ô", 'o'}, {"õ", 'o'}, {"ö", 'o'}, {"ù", 'u'}, {"ú", 'u'}, {"û", 'u'},
    {"ü", 'u'}, {"ý", 'y'}, {"ÿ", 'y'}, {"À", 'A'}, {"Á", 'A'}, {"Â", 'A'}, {"Ã", 'A'}, {"Ä", 'A'},
    {"Å", 'A'}, {"Ç", 'C'}, {"È", 'E'}, {"É", 'E'}, {"Ê", 'E'}, {"Ë", 'E'}, {"Ì", 'I'}, {"Í", 'I'},
    {"Î", 'I'}, {"Ï", 'I'}, {"Ñ", 'N'}, {"Ò", 'O'}, {"Ó", 'O'}, {"Ô", 'O'}, {"Õ", 'O'}, {"Ö", 'O'},
    {"Ù", 'U'}, {"Ú", 'U'}, {"Û", 'U'}, {"Ü", 'U'}, {"Ý", 'Y'}};

// `text` with each marked letter above replaced by its base letter.
std::string WithoutMarks(std::string_view text) {
  std::string out;
  // The result is never longer than the input, because a marked letter of two bytes becomes one
  // and any other byte is copied as it is. One reservation therefore covers the whole loop.
  out.reserve(text.size());
  // The header has no increment because the step varies: the length of the marked letter after a
  // replacement, one byte after a plain copy. "Réunion" takes 8 bytes; R is copied at 0, é matches
  // at 1 and moves the index to 3, and the 7 bytes of "Reunion" come out.
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [marked, base] : kMarkedLetters) {
      // Compares whole UTF-8 sequences from the current position. Each table entry starts with a
      // lead byte, so a match cannot begin in the middle of a well-formed character, and as no
      // entry is the beginning of another, the order of the table does not affect the result.
      if (text.substr(i).starts_with(marked)) {
        // The base letter keeps the case of the marked one, É giving E and é giving e, and this is
        // what lets the comparison below still tell upper case from lower.
        out += base;
        i += marked.size();
        // Records that the index already stands on the next character. Without the flag the copy
        // below would take that character unexamined, or read past the end when the marked letter
        // was the last one.
        replaced = true;
        break;
      }
    }
    // Copies a single byte, so a character outside the table goes through over several rounds with
    // its bytes unchanged. Ill-formed input is copied the same way and raises no error.
    if (!replaced) out += text[i++];
  }
  return out;
}

}  // namespace

// Finds the row by binary search on the upper-cased code and returns a copy of its name, so "re"
// and "RE" both give "Réunion". The error message quotes the code as the caller wrote it, before
// upper-casing.
std::string Region::EnglishName(std::string_view code) {
  // The size counts bytes and is tested first, so empty and longer codes such as "001" never reach
  // the search. A single two-byte letter such as "é" passes this test but matches no row, and so
  // ends in the same error.
  const Country* country = code.size() == 2 ? FindCountry(Upper(code)) : nullptr;
  if (!country)
    throw RegionError("\"" + std::string(code) + "\" is not a country code the region tables know");
  return std::string(country->englishName);
}

// Turns each entry of kCultureCountries into its English name, one for one. Order and repeats are
// kept: the list begins with Namibia and South Africa, and the two neighbouring "AZ" entries give
// Azerbaijan twice. A caller who wants distinct countries has to remove the repeats.
std::vector<std::string> Region::SpecificCultureEnglishNames() {
  std::vector<std::string> names;
  names.reserve(std::size(kCultureCountries));
  // The lookup result is used without a null test, so each code in kCultureCountries must also
  // have a row in kCountries. Whoever edits one table has to keep the other in step; removing a
  // country means removing its cultures as well.
  for (const std::string_view code : kCultureCountries)
    names.emplace_back(FindCountry(code)->englishName);
  return names;
}

// The locale is left unnamed because one fixed table of letters serves every language here, so the
// answer does not vary with it. Case still counts: "Réunion" equals "Reunion", while "reunion"
// differs in its first byte.
bool Culture::EqualIgnoringNonSpace(std::string_view a, std::string_view b, std::string_view) {
  // Identical texts are settled by the first test without building any strings. Otherwise both
  // sides are folded, not just one, so "Åland" equals "Aland" whichever argument carries the mark,
  // and two different marks on the same base letter, as in "é" and "è", are equal as well.
  return a == b || WithoutMarks(a) == WithoutMarks(b);
}

}  // namespace rs
