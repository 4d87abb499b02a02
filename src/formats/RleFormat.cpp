// RLE, read and written.
//
//   #N Glider                  any lines starting with "#" (#r names a rule)
//   x = 3, y = 3, rule = B3/S23  the rule optional, any notation Rule reads
//   bob$2bo$3o!                <count><tag> items, the count 1 if left out
//
// "#" lines are comments after the header too, between lines of items, as
// other Life programs read them; a "#" anywhere else in a line is refused.
//
// Reading is lenient where the format's description allows: blanks and line
// breaks anywhere between items (also between a count and its tag), dead
// cells at the ends of rows and empty rows at the end left out, and a missing
// "!" (the end of the text ends the pattern). One rule reads every cell: b
// and "." (the multi-state spelling of state 0) are dead, and every other
// letter, of either case, is alive. That takes o, the multi-state A, the x
// and y some collections use to mark live cells of another colour, and any
// other state above 0, which on a two-state board can only be alive; any
// other character is refused. Dead cells past the declared W x H area are
// harmless and clipped; a live cell outside it is refused, as the area is
// what is centred.
#include "formats/PatternText.h"

#include <algorithm>

namespace {

// Far beyond any board, yet a sum of two is far inside 64 bits: positions
// are clipped to it, so a run of 2,000,000,000 costs one addition.
constexpr std::int64_t FarAway = std::int64_t(1) << 40;

} // namespace

std::string ReadRuleOf(std::int64_t line, std::string_view rule, PatternStage &stage)
{
    rule = TrimBlanks(rule);
    std::string error;
    const std::optional<Rule> read = Rule::Parse(rule, error);
    if (!read)
        return LineMessage(line, "the rule " + QuoteForMessage(rule) + " is refused: " + error + ".");
    stage.PatternRule = *read;
    return {};
}

namespace {

// The header's x and y as written and as numbers, and its rule if any.
struct RleHeader {
    std::string_view WidthText, HeightText;
    std::int64_t Width = -1, Height = -1;
    bool Overflow = false;
    std::string_view Rule;
    bool HasRule = false;
};

const std::string HeaderForm = "the header must read \"x = width, y = height\", then optionally \", rule = ...\".";

// Reads "x = W, y = H[, rule = R]": items separated by commas, blanks
// around anything; the rule runs to the end of the line, as a bounded grid
// holds a comma of its own. Unknown items are ignored.
std::string ReadHeader(std::string_view line, std::int64_t lineNumber, RleHeader &header)
{
    std::string_view rest = line;
    for (;;) {
        rest = TrimBlanks(rest);
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            return LineMessage(lineNumber, HeaderForm);
        const std::string_view key = TrimBlanks(rest.substr(0, equals));
        rest = TrimBlanks(rest.substr(equals + 1));
        if (key == "rule") {
            header.Rule = rest;
            header.HasRule = true;
            break;
        }
        const std::size_t comma = rest.find(',');
        const std::string_view value = TrimBlanks(rest.substr(0, comma));
        if (key == "x" || key == "y") {
            std::string_view digits = value;
            std::int64_t number = 0;
            bool overflow = false;
            if (!ReadDigits(digits, number, overflow) || !digits.empty())
                return LineMessage(lineNumber, "the " + std::string(key == "x" ? "width" : "height") +
                                                   " must be a whole number of 0 or more, not " +
                                                   QuoteForMessage(value) + ".");
            header.Overflow = header.Overflow || overflow;
            (key == "x" ? header.WidthText : header.HeightText) = value;
            (key == "x" ? header.Width : header.Height) = number;
        } else if (key.empty()) {
            return LineMessage(lineNumber, HeaderForm);
        }
        if (comma == std::string_view::npos)
            break;
        rest = rest.substr(comma + 1);
    }
    if (header.Width < 0 || header.Height < 0)
        return LineMessage(lineNumber, HeaderForm);
    return {};
}

std::string CellsOutside(std::int64_t line, const RleHeader &header)
{
    return LineMessage(line, "live cells lie outside the " + std::to_string(header.Width) + " x " +
                                 std::to_string(header.Height) + " area that the header declares.");
}

// The tag of an item: 0 dead (b, .), 1 alive (any other ASCII letter), 2 end
// of row ($); -1 for anything else.
int TagOf(char c)
{
    if (c == 'b' || c == '.')
        return 0;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return 1;
    return c == '$' ? 2 : -1;
}

const std::string ItemsRule = "b or . is a dead cell, any other letter a live cell, $ ends a row and ! the pattern";

} // namespace

bool IsRleHeader(std::string_view line)
{
    line = TrimBlanks(line);
    if (line.empty() || line.front() != 'x')
        return false;
    line = TrimBlanks(line.substr(1));
    return !line.empty() && line.front() == '=';
}

std::string ReadRle(std::string_view text, PatternStage &stage)
{
    TextLines lines(text);
    std::string_view line;
    RleHeader header;
    bool headerRead = false;
    // Comment lines, then the header; #r may name the rule.
    while (!headerRead && lines.Next(line)) {
        const std::string_view trimmed = TrimBlanks(line);
        if (trimmed.empty())
            continue;
        if (trimmed.front() == '#') {
            if (trimmed.size() > 1 && trimmed[1] == 'r')
                if (std::string refusal = ReadRuleOf(lines.Number(), trimmed.substr(2), stage); !refusal.empty())
                    return refusal;
            continue;
        }
        if (std::string refusal = ReadHeader(line, lines.Number(), header); !refusal.empty())
            return refusal;
        headerRead = true;
    }
    if (!headerRead)
        return "The RLE pattern has no header line \"x = width, y = height\".";
    if (header.HasRule && !TrimBlanks(header.Rule).empty())
        if (std::string refusal = ReadRuleOf(lines.Number(), header.Rule, stage); !refusal.empty())
            return refusal;
    if (header.Overflow || header.Width > PatternBoardSize || header.Height > PatternBoardSize)
        return TooLargeMessage(header.WidthText, header.HeightText);

    const int width = int(header.Width), height = int(header.Height);
    stage.Centre(width, height);
    stage.FromHeader = true;
    std::int64_t lineNumber = lines.Number() + 1;
    std::int64_t x = 0, y = 0;
    std::int64_t count = 0;
    bool counted = false;
    const std::string_view body = lines.Rest();
    bool lineStart = true; // only blanks so far on this line
    for (std::size_t at = 0; at < body.size(); ++at) {
        const char c = body[at];
        if (c == '\n' || c == '\r') {
            if (!(c == '\r' && at + 1 < body.size() && body[at + 1] == '\n'))
                ++lineNumber;
            lineStart = true;
            continue;
        }
        if (IsBlank(c))
            continue;
        if (c == '#' && lineStart) {
            // A comment line among the items, as before the header; the rest
            // of the line is skipped, its end still counted.
            std::size_t end = body.find_first_of("\r\n", at);
            if (end == std::string_view::npos)
                end = body.size();
            const std::string_view comment = body.substr(at, end - at);
            if (comment.size() > 1 && comment[1] == 'r')
                if (std::string refusal = ReadRuleOf(lineNumber, comment.substr(2), stage); !refusal.empty())
                    return refusal;
            at = end - 1;
            continue;
        }
        lineStart = false;
        if (c >= '0' && c <= '9') {
            if (counted)
                return LineMessage(lineNumber, "a count is followed by a second count instead of a letter or $.");
            std::string_view digits = body.substr(at);
            bool overflow = false;
            ReadDigits(digits, count, overflow);
            const std::size_t length = body.size() - at - digits.size();
            if (overflow || count > INT32_MAX)
                return LineMessage(lineNumber, "the run count " + QuoteForMessage(body.substr(at, length)) +
                                                   " is too large.");
            if (count == 0)
                return LineMessage(lineNumber, "a run count of 0; counts start at 1.");
            counted = true;
            at += length - 1;
            continue;
        }
        if (c == '!')
            break;
        const int tag = TagOf(c);
        if (tag < 0)
            return LineMessage(lineNumber, DescribeCharacter(body, at) +
                                               " is not an item of a Life pattern in RLE (" + ItemsRule + ").");
        const std::int64_t run = counted ? count : 1;
        counted = false;
        if (tag == 2) {
            y = std::min(y + run, FarAway);
            x = 0;
        } else if (tag == 0) {
            x = std::min(x + run, FarAway);
        } else {
            if (y >= height || x + run > width)
                return CellsOutside(lineNumber, header);
            for (std::int64_t i = 0; i < run; ++i)
                stage.SetAlive(int(x + i), int(y));
            x += run;
        }
    }
    if (counted)
        return LineMessage(lineNumber, "the count " + std::to_string(count) + " is not followed by a letter or $.");
    return {};
}

// The board in rows from the top, each row's runs from the left; a token (a
// run with its count) is never split across lines.
std::string WriteRle(const PatternPlane &board, const Rule &rule)
{
    constexpr std::size_t LongestLine = 70;
    std::string rle = "x = 100, y = 100, rule = " + rule.ToString() + ":T100,100\n";
    std::size_t lineLength = 0;
    auto put = [&](int run, char tag) {
        std::string token = run > 1 ? std::to_string(run) : std::string();
        token += tag;
        if (lineLength + token.size() > LongestLine) {
            rle += '\n';
            lineLength = 0;
        }
        rle += token;
        lineLength += token.size();
    };
    int pendingRows = 0; // row ends not yet written: written only before a live cell
    for (int y = 0; y < PatternBoardSize; ++y) {
        int end = PatternBoardSize;
        while (end > 0 && board[end - 1][y] == 0)
            --end;
        if (end > 0) {
            if (pendingRows > 0)
                put(pendingRows, '$');
            pendingRows = 0;
            for (int x = 0; x < end;) {
                const std::uint8_t cell = board[x][y] != 0;
                int run = 1;
                while (x + run < end && (board[x + run][y] != 0) == cell)
                    ++run;
                put(run, cell ? 'o' : 'b');
                x += run;
            }
        }
        ++pendingRows;
    }
    put(1, '!');
    rle += '\n';
    return rle;
}
