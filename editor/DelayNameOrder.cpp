#include "editor/DelayNameOrder.h"

#include <algorithm>

namespace VSTGUI {
namespace DelayNameOrder {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

unsigned char folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Walks a name token by token.
class TokenReader {
public:
    explicit TokenReader(std::string_view name) : m_name(name) {}

    bool atEnd() const { return m_at >= m_name.size(); }
    bool atDigit() const { return isDigit(m_name[m_at]); }
    unsigned char nextByte() { return folded(m_name[m_at++]); }

    // The digit run at the reading point, without its leading zeros: its value, compared by
    // length first and then digit by digit, so that no run can overflow a number.
    std::string_view nextDigitRun() {
        const size_t start = m_at;
        while (!atEnd() && isDigit(m_name[m_at]))
            ++m_at;
        std::string_view run = m_name.substr(start, m_at - start);
        while (!run.empty() && run.front() == '0')
            run.remove_prefix(1);
        return run;
    }

private:
    std::string_view m_name;
    size_t m_at = 0;
};

int compareValues(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// Negative, zero or positive as `a` comes before, with or after `b`, ignoring the case of
// letters and the leading zeros of numbers.
int compareTokens(std::string_view a, std::string_view b) {
    TokenReader left(a);
    TokenReader right(b);
    while (!left.atEnd() && !right.atEnd()) {
        if (left.atDigit() && right.atDigit()) {
            if (const int order = compareValues(left.nextDigitRun(), right.nextDigitRun()))
                return order;
            continue;
        }
        const unsigned char l = left.nextByte();
        const unsigned char r = right.nextByte();
        if (l != r)
            return l < r ? -1 : 1;
    }
    return int(!left.atEnd()) - int(!right.atEnd());
}

}  // namespace

bool Less(std::string_view a, std::string_view b) {
    const int order = compareTokens(a, b);
    // std::string_view compares bytes as unsigned, as memcmp does.
    return order != 0 ? order < 0 : a.compare(b) < 0;
}

void Sort(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Less(a, b); });
}

}  // namespace DelayNameOrder
}  // namespace VSTGUI
