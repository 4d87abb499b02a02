#include "engine/Rule.h"

#include "engine/Board.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Hensel's letters in their published order; count n has the first
// ClassCount[n] of them (none for 0 and 8, which have one shape each).
constexpr std::string_view HenselLetters = "cekainyqjrtwz";
constexpr int ClassCount[9] = {1, 2, 6, 10, 13, 10, 6, 2, 1};

// The neighbours around the cell, clockwise from the north-west, as bits of
// a RuleTable index:
//
//   0 1 2        NW N  NE
//   7 . 3   is   W  .  E     ring position -> bit 0 1 2 4 7 6 5 3
//   6 5 4        SW S  SE
constexpr int RingBit[8] = {0, 1, 2, 4, 7, 6, 5, 3};

// One published picture of each class of 1 to 4 neighbours, on the ring
// (position 0 first); counts 5 to 7 are the complements of 3 to 1, letter
// for letter, as Hensel defined them.
struct ClassPicture {
    int Count;
    char Letter;
    const char *Ring;
};
constexpr ClassPicture Pictures[] = {
    {1, 'c', "10000000"}, {1, 'e', "01000000"},
    {2, 'c', "10100000"}, {2, 'e', "01000001"}, {2, 'k', "01001000"},
    {2, 'a', "11000000"}, {2, 'i', "01000100"}, {2, 'n', "10001000"},
    {3, 'c', "10101000"}, {3, 'e', "01010001"}, {3, 'k', "01001001"}, {3, 'a', "11000001"},
    {3, 'i', "10000011"}, {3, 'n', "10100001"}, {3, 'y', "10100100"}, {3, 'q', "10001001"},
    {3, 'j', "00110100"}, {3, 'r', "01100100"},
    {4, 'c', "10101010"}, {4, 'e', "01010101"}, {4, 'k', "01101001"}, {4, 'a', "10000111"},
    {4, 'i', "10110001"}, {4, 'n', "10001011"}, {4, 'y', "10100110"}, {4, 'q', "11001001"},
    {4, 'j', "00110101"}, {4, 'r', "01110100"}, {4, 't', "11100100"}, {4, 'w', "10001101"},
    {4, 'z', "11001100"},
};

constexpr int LetterIndex(char letter)
{
    return int(HenselLetters.find(letter));
}

constexpr int RingToBits(unsigned ring)
{
    int bits = 0;
    for (int position = 0; position < 8; ++position)
        if (ring & (1u << position))
            bits |= 1 << RingBit[position];
    return bits;
}

// The eight symmetries of the square on a ring pattern: turns by a quarter
// (two ring positions), each also mirrored about the NW-SE diagonal.
constexpr unsigned TurnRing(unsigned ring)
{
    return ((ring << 2) | (ring >> 6)) & 0xFF;
}
constexpr unsigned MirrorRing(unsigned ring)
{
    unsigned mirrored = 0;
    for (int position = 0; position < 8; ++position)
        if (ring & (1u << position))
            mirrored |= 1u << ((8 - position) % 8);
    return mirrored;
}

// The Hensel class of every neighbourhood (RuleTable bits 0 to 7), as its
// letter index within its count; -1 nowhere once built.
struct ClassMap {
    std::array<std::int8_t, 256> Letter{};
    constexpr ClassMap()
    {
        Letter.fill(-1);
        Letter[0] = 0;
        Letter[0xFF] = 0;
        for (const ClassPicture &picture : Pictures) {
            unsigned ring = 0;
            for (int position = 0; position < 8; ++position)
                if (picture.Ring[position] == '1')
                    ring |= 1u << position;
            // A count above 4 is the complement of its count below.
            for (const bool complement : {false, true}) {
                if (complement && picture.Count == 4)
                    continue;
                unsigned shape = complement ? ~ring & 0xFF : ring;
                for (int turn = 0; turn < 4; ++turn, shape = TurnRing(shape)) {
                    Letter[std::size_t(RingToBits(shape))] = std::int8_t(LetterIndex(picture.Letter));
                    Letter[std::size_t(RingToBits(MirrorRing(shape)))] = std::int8_t(LetterIndex(picture.Letter));
                }
            }
        }
    }
};
constexpr ClassMap Classes;

// Every neighbourhood has a class, and each count as many as Hensel named.
constexpr bool ClassesComplete()
{
    for (int count = 0; count <= 8; ++count) {
        unsigned seen = 0;
        for (int neighbourhood = 0; neighbourhood < 256; ++neighbourhood) {
            const int letter = Classes.Letter[std::size_t(neighbourhood)];
            if (std::popcount(unsigned(neighbourhood)) != count)
                continue;
            if (letter < 0 || letter >= ClassCount[count])
                return false;
            seen |= 1u << letter;
        }
        if (seen != (1u << ClassCount[count]) - 1)
            return false;
    }
    return true;
}
static_assert(ClassesComplete());

constexpr int CountOf(int neighbourhood)
{
    return std::popcount(unsigned(neighbourhood & 0xFF));
}

// Which classes of each count are on, one bit a letter index: a rule's
// births (or survivals) as the notation writes them.
using ClassSets = std::array<std::uint16_t, 9>;

constexpr std::uint16_t AllClasses(int count)
{
    return std::uint16_t((1u << ClassCount[count]) - 1);
}

RuleTable TableOf(const ClassSets &births, const ClassSets &survivals)
{
    RuleTable table{};
    for (int index = 0; index < int(table.size()); ++index) {
        const int neighbourhood = index & 0xFF;
        const ClassSets &sets = (index & RuleTableAliveBit) ? survivals : births;
        table[std::size_t(index)] = (sets[std::size_t(CountOf(neighbourhood))] >> Classes.Letter[std::size_t(neighbourhood)]) & 1;
    }
    return table;
}

ClassSets SetsOf(const RuleTable &table, bool alive)
{
    ClassSets sets{};
    for (int neighbourhood = 0; neighbourhood < 256; ++neighbourhood)
        if (table[std::size_t(RuleTableIndex(alive, std::uint8_t(neighbourhood)))])
            sets[std::size_t(CountOf(neighbourhood))] |= std::uint16_t(1u << Classes.Letter[std::size_t(neighbourhood)]);
    return sets;
}

// The letters in the order they are printed: alphabetical, as Golly and
// the collections print them.
constexpr std::string_view PrintedLetters = "aceijknqrtwyz";

// Each count: its digit alone when all its classes are on; else the digit
// and the letters on, or "-" and the letters off when that is shorter.
std::string PrintSets(const ClassSets &sets)
{
    std::string text;
    for (int count = 0; count <= 8; ++count) {
        const std::uint16_t on = sets[std::size_t(count)];
        if (on == 0)
            continue;
        text += char('0' + count);
        if (on == AllClasses(count))
            continue;
        // "-" and the letters off is a character longer than as many on.
        const int onCount = std::popcount(unsigned(on));
        const bool minus = onCount > ClassCount[count] - onCount + 1;
        if (minus)
            text += '-';
        for (const char letter : PrintedLetters) {
            const int index = LetterIndex(letter);
            if (index < ClassCount[count] && ((on >> index) & 1) != minus)
                text += letter;
        }
    }
    return text;
}

// The common names, each with the rule it names and other spellings that
// mean it; looked up with case, blanks, "&" and "'" left out.
struct RuleName {
    const char *Name;
    const char *Notation;
    std::initializer_list<const char *> Aliases;
};
const RuleName Names[] = {
    {"Life", "B3/S23", {"Conway", "Conway's Life", "Game of Life"}},
    {"HighLife", "B36/S23", {}},
    {"Day & Night", "B3678/S34678", {"Day and Night"}},
    {"Seeds", "B2/S", {}},
    {"Life without Death", "B3/S012345678", {"Inkspot", "Flakes"}},
    {"Maze", "B3/S12345", {}},
    {"Mazectric", "B3/S1234", {}},
    {"2x2", "B36/S125", {}},
    {"Morley", "B368/S245", {"Move"}},
    {"Anneal", "B4678/S35678", {"Twisted Majority"}},
    {"Diamoeba", "B35678/S5678", {}},
    {"Replicator", "B1357/S1357", {}},
    {"Fredkin", "B1357/S02468", {}},
    {"Amoeba", "B357/S1358", {}},
    {"Assimilation", "B345/S4567", {}},
    {"Coagulations", "B378/S235678", {}},
    {"Coral", "B3/S45678", {}},
    {"Gnarl", "B1/S1", {}},
    {"Long Life", "B345/S5", {}},
    {"Pseudo Life", "B357/S238", {}},
    {"Stains", "B3678/S235678", {}},
    {"Walled Cities", "B45678/S2345", {}},
    {"34 Life", "B34/S34", {}},
    {"DryLife", "B37/S23", {}},
    {"Live Free or Die", "B2/S0", {}},
    {"Serviettes", "B234/S", {}},
    {"Iceballs", "B25678/S5678", {}},
    {"Bugs", "B3567/S15678", {}},
    {"Holstein", "B35678/S4678", {}},
    {"tlife", "B3/S2-i34q", {}},
};

// Names of rules of more than two states, which a pattern may well name.
constexpr std::string_view ManyStateNames[] = {"lifehistory", "lifesuper", "wireworld", "briansbrain",
                                               "starwars",    "langtonsloops", "byl", "evoloop"};

std::string NameKey(std::string_view text)
{
    std::string key;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '&' && c != '\'' && c != '-' && c != '_')
            key += char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string Quoted(std::string_view text)
{
    constexpr std::size_t Longest = 40;
    std::string quoted = "\"";
    for (const char c : text.substr(0, Longest)) {
        const auto code = static_cast<unsigned char>(c);
        quoted += code < ' ' || code == 0x7F ? '?' : c;
    }
    if (text.size() > Longest)
        quoted += "...";
    return quoted + "\"";
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i])
            return false;
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const std::string NotationHelp =
    "a rule is written as births and survivals, B3/S23 (or 23/3), or by a name such as HighLife";

std::string NotMoore(std::string_view kind)
{
    return "it is not a two-state rule on the Moore neighbourhood (" + std::string(kind) +
           "); Brevanor runs only those";
}

// The kind of a rule that is not a two-state rule on the Moore
// neighbourhood, or "" if it does not look like one.
std::string OtherKindOf(std::string_view body)
{
    const std::string key = NameKey(body);
    for (const std::string_view name : ManyStateNames)
        if (key == name)
            return "a rule of more than two states";
    for (const std::string_view suffix : {"history", "super", "investigator"})
        if (key.size() > suffix.size() && EndsWithNoCase(key, suffix) && IsDigit(key[key.size() - suffix.size() - 1]))
            return "a rule of more than two states";
    const bool digits = std::any_of(body.begin(), body.end(), IsDigit);
    if (!digits)
        return {};
    if ((body[0] == 'R' || body[0] == 'r') && body.size() >= 2 && IsDigit(body[1]))
        return "a Larger than Life rule, of a larger neighbourhood";
    if ((body[0] == 'g' || body[0] == 'G') && body.size() >= 2 && IsDigit(body[1]))
        return "a Generations rule, of dying states";
    if ((body[0] == 'W' || body[0] == 'w') && std::all_of(body.begin() + 1, body.end(), IsDigit))
        return "a Wolfram rule, of one dimension";
    // 23/3/4, B3/S23/C4, B3S23C4: a third part counts the states.
    if (std::count(body.begin(), body.end(), '/') >= 2)
        return "a Generations rule, of dying states";
    for (std::size_t at = 1; at + 1 < body.size(); ++at)
        if ((body[at] == 'C' || body[at] == 'G' || body[at] == 'g') && IsDigit(body[at + 1]))
            return "a Generations rule, of dying states";
    switch (body.back()) {
    case 'V': case 'v': return "a von Neumann rule, of four neighbours";
    case 'H': case 'h': return "a hexagonal rule, of six neighbours";
    default: return {};
    }
}

// Reads one part, the counts and letters after a B or S (or one side of
// the survival/birth form), into sets. label is how the part starts, for
// messages ("B", "S" or "").
bool ReadPart(std::string_view part, std::string_view label, ClassSets &sets, std::string &error)
{
    int count = -1;
    bool minus = false;
    std::uint16_t letters = 0;
    std::string written; // the count and what followed it, for messages
    auto flush = [&]() {
        if (count < 0)
            return true;
        if (minus && letters == 0) {
            error = Quoted(std::string(label) + written) + " has no letters after its \"-\"";
            return false;
        }
        const std::uint16_t all = AllClasses(count);
        sets[std::size_t(count)] |= minus ? std::uint16_t(all & ~letters) : letters == 0 ? all : letters;
        return true;
    };
    for (const char c : part) {
        if (IsDigit(c)) {
            if (!flush())
                return false;
            count = c - '0';
            minus = false;
            letters = 0;
            written = std::string(1, c);
            if (count > 8) {
                error = Quoted(std::string(label) + c) + " is not a neighbour count (0 to 8)";
                return false;
            }
        } else if (c == '-') {
            if (count < 0 || minus || letters != 0) {
                error = "a \"-\" in " + Quoted(std::string(label) + std::string(part)) +
                        " must stand right after a neighbour count, as in B2-a";
                return false;
            }
            minus = true;
            written += c;
        } else if (c >= 'a' && c <= 'z') {
            if (count < 0) {
                error = "the letter " + Quoted(std::string(1, c)) + " in " +
                        Quoted(std::string(label) + std::string(part)) + " must follow a neighbour count, as in B2a";
                return false;
            }
            const int letter = LetterIndex(c);
            if (letter < 0 || letter >= ClassCount[count] || count == 0 || count == 8) {
                error = Quoted(std::string(label) + char('0' + count) + c) + " is not a Hensel letter of " +
                        std::to_string(count);
                if (count == 0 || count == 8)
                    error += " (" + std::to_string(count) + " neighbours have one shape, and no letter)";
                else
                    error += " (its letters are " + std::string(HenselLetters.substr(0, std::size_t(ClassCount[count]))) + ")";
                return false;
            }
            letters |= std::uint16_t(1u << letter);
            written += c;
        } else {
            const auto code = static_cast<unsigned char>(c);
            error = (code < ' ' || code >= 0x7F ? "a character of code " + std::to_string(code)
                                                : Quoted(std::string(1, c))) +
                    " cannot stand in a rule; " + NotationHelp;
            return false;
        }
    }
    return flush();
}

bool IsMarker(char c)
{
    return c == 'B' || c == 'b' || c == 'S' || c == 's';
}

// One side of a rule: its counts and letters, and whether a B or S names it.
struct Side {
    std::string_view Text;
    char Marker = 0; // 'B', 'S' or 0
};

Side SideOf(std::string_view text)
{
    if (!text.empty() && IsMarker(text.front()))
        return {text.substr(1), char(std::toupper(static_cast<unsigned char>(text.front())))};
    return {text, 0};
}

// Births and survivals, as Golly reads them: B3/S23, S23/B3, B3S23, the
// survival/birth form 23/3, one side named and the other by its place
// (B3/23, 23/B3), or one side alone (B3: no survivals).
bool ReadBirthsAndSurvivals(std::string_view body, ClassSets &births, ClassSets &survivals, std::string &error)
{
    const std::string original(body);
    std::string text;
    for (const char c : body)
        if (c != ' ' && c != '\t')
            text += c == '_' ? '/' : c;
    Side first, second;
    const std::size_t slash = text.find('/');
    const std::string_view all(text);
    if (slash != std::string::npos) {
        first = SideOf(all.substr(0, slash));
        second = SideOf(all.substr(slash + 1));
    } else {
        const std::size_t marker = text.find_first_of("BbSs", 1);
        first = SideOf(all.substr(0, marker));
        if (marker != std::string::npos)
            second = SideOf(all.substr(marker));
        if (!first.Marker && !second.Marker) {
            error = Quoted(original) + " is not a rule; " + NotationHelp;
            return false;
        }
    }
    if (first.Marker && first.Marker == second.Marker) {
        error = Quoted(original) + " names " + (first.Marker == 'B' ? "births" : "survivals") + " twice";
        return false;
    }
    // A side without its letter is the other one; without letters the older
    // form, survivals first.
    const char firstKind = first.Marker ? first.Marker : second.Marker == 'B' || !second.Marker ? 'S' : 'B';
    const char secondKind = firstKind == 'B' ? 'S' : 'B';
    for (const auto &[side, kind] : {std::pair{first, firstKind}, std::pair{second, secondKind}}) {
        // A word, not a rule: "Lifes".
        if (std::any_of(side.Text.begin(), side.Text.end(), [](char c) { return IsMarker(c) || (c >= 'A' && c <= 'Z'); })) {
            error = Quoted(original) + " is not a rule; " + NotationHelp;
            return false;
        }
        const std::string label = side.Marker ? std::string(1, side.Marker) : std::string();
        if (!ReadPart(side.Text, label, kind == 'B' ? births : survivals, error))
            return false;
    }
    return true;
}

// The grid after a rule's ":": a shape letter, then width[,height], each
// with an optional twist "*" or shift "+n"/"-n" (Golly's syntax).
bool ReadGrid(std::string_view text, RuleGrid &grid, bool &plain, std::string &error)
{
    grid.Text = std::string(text);
    plain = true;
    auto fail = [&]() {
        error = Quoted(":" + std::string(text)) + " is not a bounded grid such as :T100,100";
        return false;
    };
    if (text.empty())
        return fail();
    const char shape = char(std::toupper(static_cast<unsigned char>(text[0])));
    if (std::string_view("TPKCS").find(shape) == std::string_view::npos)
        return fail();
    grid.Shape = shape;
    std::size_t at = 1;
    auto side = [&](int &size) {
        if (at >= text.size() || !IsDigit(text[at]))
            return false;
        long value = 0;
        while (at < text.size() && IsDigit(text[at])) {
            value = std::min(value * 10 + (text[at] - '0'), 1'000'000'000L);
            ++at;
        }
        size = int(value);
        if (at < text.size() && text[at] == '*') {
            plain = false;
            ++at;
        }
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
            bool digits = false;
            bool nonZero = false;
            while (at < text.size() && IsDigit(text[at])) {
                digits = true;
                nonZero = nonZero || text[at] != '0';
                ++at;
            }
            if (!digits)
                return false;
            plain = plain && !nonZero;
        }
        return true;
    };
    if (!side(grid.Width))
        return fail();
    grid.Height = grid.Width;
    if (at < text.size() && text[at] == ',') {
        ++at;
        if (!side(grid.Height))
            return fail();
    }
    if (at != text.size())
        return fail();
    return true;
}

// MAP rules (LifeViewer's notation): the 512 configurations of the cell
// and its eight neighbours, each numbered by the weights
//
//   NW 256  N 128  NE 64
//   W   32  . 16   E   8
//   SW   4  S   2  SE  1
//
// make a string of 512 bits, configuration 0 first, whose bit is 1 where
// the cell is alive next; it is written in base64, six bits a character,
// the most significant first, so 86 characters with 4 bits to spare.
constexpr std::string_view Base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t MapLength = 86;
// The lengths of MAP rules of other neighbourhoods: 128 configurations of
// a hexagonal one, 32 of von Neumann's.
constexpr std::size_t HexagonalMapLength = 22, VonNeumannMapLength = 6;

// The RuleTable index of MAP configuration n.
constexpr int TableIndexOfMap(int configuration)
{
    // MAP weights from NW (256) down to SE (1), the centre left out, as
    // RuleTable bits 0 to 7.
    constexpr int Weights[8] = {256, 128, 64, 32, 8, 4, 2, 1};
    int index = (configuration & 16) ? RuleTableAliveBit : 0;
    for (int bit = 0; bit < 8; ++bit)
        if (configuration & Weights[bit])
            index |= 1 << bit;
    return index;
}

std::optional<RuleTable> ReadMap(std::string_view body, std::string &error)
{
    std::string_view code = body.substr(3);
    if (code.size() == MapLength + 2 && code.substr(MapLength) == "==")
        code = code.substr(0, MapLength);
    for (const char c : code)
        if (Base64.find(c) == std::string_view::npos) {
            const auto byte = static_cast<unsigned char>(c);
            error = (byte < ' ' || byte >= 0x7F ? "a character of code " + std::to_string(byte) : Quoted(std::string(1, c))) +
                    " cannot stand in a MAP rule, whose table is written in base64 (A-Z, a-z, 0-9, + and /)";
            return std::nullopt;
        }
    // The same notation serves other neighbourhoods by its length.
    if (code.size() == HexagonalMapLength) {
        error = NotMoore("a MAP rule of the hexagonal neighbourhood");
        return std::nullopt;
    }
    if (code.size() == VonNeumannMapLength) {
        error = NotMoore("a MAP rule of the von Neumann neighbourhood");
        return std::nullopt;
    }
    if (code.size() != MapLength) {
        error = "a MAP rule has " + std::to_string(MapLength) + " base64 characters after \"MAP\", not " +
                std::to_string(code.size());
        return std::nullopt;
    }
    RuleTable table{};
    for (int configuration = 0; configuration < int(table.size()); ++configuration) {
        const auto sextet = Base64.find(code[std::size_t(configuration / 6)]);
        const int bit = (int(sextet) >> (5 - configuration % 6)) & 1;
        table[std::size_t(TableIndexOfMap(configuration))] = std::uint8_t(bit);
    }
    return table;
}

std::string PrintMap(const RuleTable &table)
{
    std::string text = "MAP";
    for (std::size_t at = 0; at < MapLength; ++at) {
        int sextet = 0;
        for (int bit = 0; bit < 6; ++bit) {
            const int configuration = int(at) * 6 + bit;
            const int on = configuration < int(table.size()) ? table[std::size_t(TableIndexOfMap(configuration))] : 0;
            sextet = sextet << 1 | on;
        }
        text += Base64[std::size_t(sextet)];
    }
    return text;
}

} // namespace

// Parsing builds rules from class sets; Rule's constructor from a table is
// its own.
struct RuleLineReader {
    static Rule FromSets(const ClassSets &births, const ClassSets &survivals)
    {
        return Rule(TableOf(births, survivals));
    }
    static Rule FromTable(const RuleTable &table) { return Rule(table); }
};

// Made once: a rule's tables take a pass over the 512 neighbourhoods.
Rule::Rule() : Rule(Conway()) {}

Rule::Rule(const RuleTable &table)
    : Transitions(table)
    // The class sets hold a class as on when any of its neighbourhoods is.
    , Isotropic(TableOf(SetsOf(table, false), SetsOf(table, true)) == table)
{
    // The complementary pair for B0: from an even generation the true board
    // is stored and its successor is stored complemented; from an odd one
    // the complement is stored and the true successor comes back. With S8
    // the complement is stored throughout. See StoredComplemented.
    auto flipped = [&](std::size_t index) { return Transitions[index ^ 0x1FF]; };
    for (std::size_t index = 0; index < Transitions.size(); ++index) {
        if (!BirthOnZero()) {
            EvenStep[index] = OddStep[index] = Transitions[index];
        } else if (SurvivalOnEight()) {
            EvenStep[index] = OddStep[index] = std::uint8_t(!flipped(index));
        } else {
            EvenStep[index] = std::uint8_t(!Transitions[index]);
            OddStep[index] = flipped(index);
        }
    }
}

Rule Rule::Conway()
{
    static const Rule conway(ConwayRuleTable());
    return conway;
}

bool Rule::IsConway() const
{
    static constexpr RuleTable Conway = ConwayRuleTable();
    return Transitions == Conway;
}


bool Rule::IsTotalistic() const
{
    if (!IsIsotropic())
        return false;
    for (int alive = 0; alive < 2; ++alive) {
        const ClassSets sets = SetsOf(Transitions, alive != 0);
        for (int count = 0; count <= 8; ++count)
            if (sets[std::size_t(count)] != 0 && sets[std::size_t(count)] != AllClasses(count))
                return false;
    }
    return true;
}

bool Rule::StoredComplemented(std::int32_t generation) const
{
    if (!BirthOnZero())
        return false;
    return SurvivalOnEight() || (generation & 1) != 0;
}

const RuleTable &Rule::StoredStep(std::int32_t generation) const
{
    return (generation & 1) != 0 ? OddStep : EvenStep;
}

namespace {

unsigned CountsOf(const ClassSets &sets)
{
    unsigned counts = 0;
    for (int count = 0; count <= 8; ++count)
        if (sets[std::size_t(count)] != 0)
            counts |= 1u << count;
    return counts;
}

} // namespace

unsigned Rule::BirthCounts() const
{
    return CountsOf(SetsOf(Transitions, false));
}

unsigned Rule::SurvivalCounts() const
{
    return CountsOf(SetsOf(Transitions, true));
}

std::string Rule::ToString() const
{
    if (!IsIsotropic())
        return PrintMap(Transitions);
    return "B" + PrintSets(SetsOf(Transitions, false)) + "/S" + PrintSets(SetsOf(Transitions, true));
}

std::string Rule::Name() const
{
    for (const NamedRule &named : RuleNames())
        if (named.Value == *this)
            return named.Name;
    return {};
}

const std::vector<NamedRule> &RuleNames()
{
    static const std::vector<NamedRule> names = [] {
        std::vector<NamedRule> list;
        for (const RuleName &name : Names) {
            std::string error;
            const std::optional<RuleLine> line = ParseRuleLine(name.Notation, error);
            list.push_back({name.Name, line->Value});
        }
        return list;
    }();
    return names;
}

bool RuleGrid::IsThisBoard() const
{
    return Shape == 'T' && Width == PlaneSize && Height == PlaneSize && Plain;
}

std::string RuleGrid::Mismatch() const
{
    const std::string size = std::to_string(PlaneSize);
    const std::string thisBoard = "; this board is " + size + " × " + size;
    std::string board;
    if (Width == 0 || Height == 0)
        board = std::string("board of unbounded ") + (Width == Height ? "size" : Width == 0 ? "width" : "height");
    else
        board = std::to_string(Width) + " × " + std::to_string(Height) + " board";
    switch (Shape) {
    case 'T':
        return "it is made for a " + board + (Plain ? " that wraps around" : " that wraps around with a shift or a twist") +
               thisBoard;
    case 'P': board += " whose edges end"; break;
    case 'K': board += " whose edges join as a Klein bottle"; break;
    case 'C': board += " whose edges join as a cross-surface"; break;
    default: board += " whose edges join as a sphere"; break;
    }
    return "it is made for a " + board + thisBoard + " and wraps around";
}

std::string HenselClassOf(std::uint8_t neighbourhood)
{
    const int count = CountOf(neighbourhood);
    std::string name(1, char('0' + count));
    if (count != 0 && count != 8)
        name += HenselLetters[std::size_t(Classes.Letter[neighbourhood])];
    return name;
}

std::optional<RuleLine> ParseRuleLine(std::string_view text, std::string &error)
{
    std::string_view body = Trimmed(text);
    std::optional<RuleGrid> grid;
    if (const std::size_t colon = body.find(':'); colon != std::string_view::npos) {
        RuleGrid read;
        bool plain = true;
        std::string gridError;
        if (!ReadGrid(Trimmed(body.substr(colon + 1)), read, plain, gridError)) {
            error = gridError;
            return std::nullopt;
        }
        read.Plain = plain;
        grid = read;
        body = Trimmed(body.substr(0, colon));
    }
    if (body.empty()) {
        error = "the rule is empty; " + NotationHelp;
        return std::nullopt;
    }
    const std::string key = NameKey(body);
    for (const RuleName &name : Names) {
        bool match = NameKey(name.Name) == key;
        for (const char *alias : name.Aliases)
            match = match || NameKey(alias) == key;
        if (match) {
            std::string ignored;
            std::optional<RuleLine> line = ParseRuleLine(name.Notation, ignored);
            line->Grid = grid;
            return line;
        }
    }
    if (body.size() >= 3 && NameKey(body.substr(0, 3)) == "map") {
        std::optional<RuleTable> table = ReadMap(body, error);
        if (!table)
            return std::nullopt;
        return RuleLine{RuleLineReader::FromTable(*table), grid};
    }
    if (const std::string kind = OtherKindOf(body); !kind.empty()) {
        error = NotMoore(kind);
        return std::nullopt;
    }
    ClassSets births{}, survivals{};
    if (!ReadBirthsAndSurvivals(body, births, survivals, error))
        return std::nullopt;
    return RuleLine{RuleLineReader::FromSets(births, survivals), grid};
}

std::optional<Rule> Rule::Parse(std::string_view text, std::string &error)
{
    std::optional<RuleLine> line = ParseRuleLine(text, error);
    if (!line)
        return std::nullopt;
    if (line->Grid && !line->Grid->IsThisBoard()) {
        error = line->Grid->Mismatch();
        return std::nullopt;
    }
    return line->Value;
}
