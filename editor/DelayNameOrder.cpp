#include "editor/DelayNameOrder.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <tuple>

#include "sdk/vstgui/Utf8Text.h"

namespace VSTGUI {
namespace DelayNameOrder {
namespace {

// A letter of the Latin blocks U+00C0 to U+017F in both its cases (0 where it has no such
// case in these blocks), the plain letters it sorts as, and the combining mark (U+0300 to
// U+036F) with which its plain letter makes it when it is written as two characters (0 for a
// letter no mark makes). Letters with no plain base sort as they are written without them
// (þ as "th", ĸ as "q", ŋ as "n"). A fixed table keeps the order the same on every host,
// whatever its locale, and needs no collation library.
struct LetterPair {
    char32_t upper;
    char32_t lower;
    const char* base;
    char32_t mark;
};

constexpr LetterPair kLatinLetters[] = {
    {0xC0, 0xE0, "a", 0x300}, {0xC1, 0xE1, "a", 0x301}, {0xC2, 0xE2, "a", 0x302}, {0xC3, 0xE3, "a", 0x303},
    {0xC4, 0xE4, "a", 0x308}, {0xC5, 0xE5, "a", 0x30A}, {0xC6, 0xE6, "ae", 0}, {0xC7, 0xE7, "c", 0x327},
    {0xC8, 0xE8, "e", 0x300}, {0xC9, 0xE9, "e", 0x301}, {0xCA, 0xEA, "e", 0x302}, {0xCB, 0xEB, "e", 0x308},
    {0xCC, 0xEC, "i", 0x300}, {0xCD, 0xED, "i", 0x301}, {0xCE, 0xEE, "i", 0x302}, {0xCF, 0xEF, "i", 0x308},
    {0xD0, 0xF0, "d", 0}, {0xD1, 0xF1, "n", 0x303}, {0xD2, 0xF2, "o", 0x300}, {0xD3, 0xF3, "o", 0x301},
    {0xD4, 0xF4, "o", 0x302}, {0xD5, 0xF5, "o", 0x303}, {0xD6, 0xF6, "o", 0x308}, {0xD8, 0xF8, "o", 0},
    {0xD9, 0xF9, "u", 0x300}, {0xDA, 0xFA, "u", 0x301}, {0xDB, 0xFB, "u", 0x302}, {0xDC, 0xFC, "u", 0x308},
    {0xDD, 0xFD, "y", 0x301}, {0xDE, 0xFE, "th", 0}, {0, 0xDF, "ss", 0}, {0x178, 0xFF, "y", 0x308},
    {0x100, 0x101, "a", 0x304}, {0x102, 0x103, "a", 0x306}, {0x104, 0x105, "a", 0x328}, {0x106, 0x107, "c", 0x301},
    {0x108, 0x109, "c", 0x302}, {0x10A, 0x10B, "c", 0x307}, {0x10C, 0x10D, "c", 0x30C}, {0x10E, 0x10F, "d", 0x30C},
    {0x110, 0x111, "d", 0}, {0x112, 0x113, "e", 0x304}, {0x114, 0x115, "e", 0x306}, {0x116, 0x117, "e", 0x307},
    {0x118, 0x119, "e", 0x328}, {0x11A, 0x11B, "e", 0x30C}, {0x11C, 0x11D, "g", 0x302}, {0x11E, 0x11F, "g", 0x306},
    {0x120, 0x121, "g", 0x307}, {0x122, 0x123, "g", 0x327}, {0x124, 0x125, "h", 0x302}, {0x126, 0x127, "h", 0},
    {0x128, 0x129, "i", 0x303}, {0x12A, 0x12B, "i", 0x304}, {0x12C, 0x12D, "i", 0x306}, {0x12E, 0x12F, "i", 0x328},
    {0x130, 0, "i", 0x307}, {0, 0x131, "i", 0}, {0x132, 0x133, "ij", 0}, {0x134, 0x135, "j", 0x302},
    {0x136, 0x137, "k", 0x327}, {0, 0x138, "q", 0}, {0x139, 0x13A, "l", 0x301}, {0x13B, 0x13C, "l", 0x327},
    {0x13D, 0x13E, "l", 0x30C}, {0x13F, 0x140, "l", 0}, {0x141, 0x142, "l", 0}, {0x143, 0x144, "n", 0x301},
    {0x145, 0x146, "n", 0x327}, {0x147, 0x148, "n", 0x30C}, {0, 0x149, "n", 0}, {0x14A, 0x14B, "n", 0},
    {0x14C, 0x14D, "o", 0x304}, {0x14E, 0x14F, "o", 0x306}, {0x150, 0x151, "o", 0x30B}, {0x152, 0x153, "oe", 0},
    {0x154, 0x155, "r", 0x301}, {0x156, 0x157, "r", 0x327}, {0x158, 0x159, "r", 0x30C}, {0x15A, 0x15B, "s", 0x301},
    {0x15C, 0x15D, "s", 0x302}, {0x15E, 0x15F, "s", 0x327}, {0x160, 0x161, "s", 0x30C}, {0x162, 0x163, "t", 0x327},
    {0x164, 0x165, "t", 0x30C}, {0x166, 0x167, "t", 0}, {0x168, 0x169, "u", 0x303}, {0x16A, 0x16B, "u", 0x304},
    {0x16C, 0x16D, "u", 0x306}, {0x16E, 0x16F, "u", 0x30A}, {0x170, 0x171, "u", 0x30B}, {0x172, 0x173, "u", 0x328},
    {0x174, 0x175, "w", 0x302}, {0x176, 0x177, "y", 0x302}, {0x179, 0x17A, "z", 0x301}, {0x17B, 0x17C, "z", 0x307},
    {0x17D, 0x17E, "z", 0x30C}, {0, 0x17F, "s", 0},
};

constexpr char32_t kFirstLatin = 0xC0;
constexpr char32_t kPastLatin = 0x180;

// How one character of the Latin blocks sorts; `base` is null for the two signs among them
// (× and ÷), which sort by their code points as any other character does.
struct LatinFold {
    const char* base = nullptr;
    char32_t accent = 0;  // the same for both cases of a letter
    bool upper = false;
};

// The table holds every character of the blocks but × and ÷, each once.
constexpr bool coversTheBlocksOnce() {
    for (char32_t c = kFirstLatin; c < kPastLatin; ++c) {
        int entries = 0;
        for (const LetterPair& letter : kLatinLetters)
            entries += int(letter.upper == c) + int(letter.lower == c);
        if (entries != (c == 0xD7 || c == 0xF7 ? 0 : 1))
            return false;
    }
    return true;
}
static_assert(coversTheBlocksOnce());

using LatinFolds = std::array<LatinFold, kPastLatin - kFirstLatin>;

constexpr LatinFolds latinFolds() {
    LatinFolds folds{};
    for (const LetterPair& letter : kLatinLetters) {
        const char32_t accent = letter.lower != 0 ? letter.lower : letter.upper;
        if (letter.upper != 0)
            folds[letter.upper - kFirstLatin] = {letter.base, accent, true};
        if (letter.lower != 0)
            folds[letter.lower - kFirstLatin] = {letter.base, accent, false};
    }
    return folds;
}

constexpr LatinFolds kLatinFolds = latinFolds();

const LatinFold* latinFoldOf(char32_t c) {
    if (c < kFirstLatin || c >= kPastLatin || !kLatinFolds[c - kFirstLatin].base)
        return nullptr;
    return &kLatinFolds[c - kFirstLatin];
}

constexpr char32_t kFirstMark = 0x300;
constexpr char32_t kPastMarks = 0x370;

constexpr bool isCombiningMark(char32_t c) { return c >= kFirstMark && c < kPastMarks; }

// Each mark of the table is a combining mark, and no plain letter makes two letters with the
// same mark, so that a letter written with its mark apart has one letter it stands for.
constexpr bool marksMakeOneLetterEach() {
    for (const LetterPair& letter : kLatinLetters) {
        if (letter.mark == 0)
            continue;
        if (!isCombiningMark(letter.mark) || letter.base[0] == 0 || letter.base[1] != 0)
            return false;
        int same = 0;
        for (const LetterPair& other : kLatinLetters)
            same += int(other.mark == letter.mark && other.base[0] == letter.base[0] && other.base[1] == 0);
        if (same != 1)
            return false;
    }
    return true;
}
static_assert(marksMakeOneLetterEach());

// The letter of the table that the ASCII letter `c` and the combining mark `mark` make
// together ("e" and U+0301 make "é", "E" and U+0301 "É"); 0 when they make none there.
char32_t composedLetter(char32_t c, char32_t mark) {
    const bool upper = c >= 'A' && c <= 'Z';
    const char32_t lower = upper ? c - 'A' + 'a' : c;
    if (lower < 'a' || lower > 'z')
        return 0;
    for (const LetterPair& letter : kLatinLetters)
        if (letter.mark == mark && char32_t(letter.base[0]) == lower && letter.base[1] == 0)
            return upper ? letter.upper : letter.lower;
    return 0;
}

// The accent level of a character followed by combining marks that the table has no letter
// for: after every accent of the table, by the first such mark, then by the character's own
// accent. Further marks are left to the bytes.
char32_t accentWithMark(char32_t accent, char32_t mark) { return mark == 0 ? accent : (mark << 16) + accent; }

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

constexpr char32_t kNotUpper = 1;

// A name's sort key, one string per level, compared level after level. A digit run enters
// the first level as '0', the length of its value and the value's digits: the two names'
// levels then split into the same tokens as long as they are equal, so that comparing them
// as strings compares token by token, numbers by value, and no run can overflow a number.
struct SortKey {
    std::u32string letters;
    std::u32string accents;
    std::u32string cases;
    std::u32string zeros;  // the leading zeros of each digit run
    std::string_view bytes;

    bool operator<(const SortKey& other) const {
        return std::tie(letters, accents, cases, zeros, bytes) <
               std::tie(other.letters, other.accents, other.cases, other.zeros, other.bytes);
    }
};

class SortKeyBuilder {
public:
    explicit SortKeyBuilder(std::string_view name) { m_key.bytes = name; }

    // Reads `shown`, the characters of the name as the browser shows it.
    SortKey build(const std::u32string& shown) && {
        for (size_t at = 0; at < shown.size();)
            at = isDigit(shown[at]) ? addDigitRun(shown, at) : addCharacter(shown, at);
        return std::move(m_key);
    }

private:
    void add(char32_t letter, char32_t accent, char32_t letterCase) {
        m_key.letters += letter;
        m_key.accents += accent;
        m_key.cases += letterCase;
    }

    // Adds the character at `at` with the combining marks that follow it, and answers where
    // the next character starts. A name made on another desktop may write "é" as "e" followed
    // by U+0301: such a letter sorts as the letter it shows, beside the same name written
    // with "é".
    size_t addCharacter(const std::u32string& text, size_t at) {
        char32_t c = text[at++];
        for (; at < text.size() && isCombiningMark(text[at]); ++at) {
            const char32_t composed = composedLetter(c, text[at]);
            if (composed == 0)
                break;
            c = composed;
        }
        const char32_t otherMark = at < text.size() && isCombiningMark(text[at]) ? text[at] : 0;
        while (at < text.size() && isCombiningMark(text[at]))
            ++at;
        addFolded(c, otherMark);
        return at;
    }

    // Adds `c` as the letters it sorts with, its accent (with `otherMark`, a mark that made no
    // letter with it, or 0) and its case.
    void addFolded(char32_t c, char32_t otherMark) {
        if (c >= 'A' && c <= 'Z') {
            add(c - 'A' + 'a', accentWithMark(0, otherMark), 0);
        } else if (const LatinFold* fold = latinFoldOf(c)) {
            for (const char* letter = fold->base; *letter; ++letter)
                add(char32_t(*letter), accentWithMark(fold->accent, otherMark), fold->upper ? 0 : kNotUpper);
        } else {
            add(c, accentWithMark(0, otherMark), kNotUpper);
        }
    }

    size_t addDigitRun(const std::u32string& text, size_t at) {
        size_t end = at;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        size_t value = at;
        while (value < end && text[value] == '0')
            ++value;
        add('0', 0, kNotUpper);
        m_key.letters += char32_t(end - value);
        m_key.letters.append(text, value, end - value);
        m_key.zeros += char32_t(value - at);
        return end;
    }

    SortKey m_key;
};

SortKey sortKeyOf(std::string_view name) { return SortKeyBuilder(name).build(Utf8::characters(name)); }

}  // namespace

bool Less(std::string_view a, std::string_view b) { return sortKeyOf(a) < sortKeyOf(b); }

void Sort(std::vector<std::string>& names) {
    std::vector<SortKey> keys;
    keys.reserve(names.size());
    for (const std::string& name : names)
        keys.push_back(sortKeyOf(name));
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (size_t index : order)
        sorted.push_back(std::move(names[index]));
    names = std::move(sorted);
}

}  // namespace DelayNameOrder
}  // namespace VSTGUI
