#include "census/Census.h"

#include "census/Apgcode.h"
#include "census/ObjectEvolution.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <numeric>
#include <utility>

namespace {

// Cells joined through their eight neighbours, found on the torus and laid
// out in a frame of their own as if the board had no edges.
struct Part {
    CellSet Board;
    CellSet Unwrapped;
    bool Wraps = false;  // meets itself across the edges, or too large to run apart
};

// Parts this close can change each other's next generation.
constexpr int TouchDistance = 2;
// Parts this close are tested against each other: an oscillator's phase can
// lie in pieces further apart than they touch (the pentadecathlon's does).
constexpr int NeighbourDistance = 8;

// Two parts within NeighbourDistance of each other; B's cells moved by Shift
// lie beside A's in A's frame.
struct Neighbours {
    int A = 0, B = 0;
    Cell Shift;
    bool Touch = false;  // within TouchDistance
};

// Parts joined into one object, in the frame of its first part.
struct Group {
    std::vector<int> Parts;
    CellSet Cells;
    bool Wraps = false;
    bool Stale = false;  // Run no longer describes Cells
    Evolution Run;
};

int Wrap(int index)
{
    return (index % PlaneSize + PlaneSize) % PlaneSize;
}

struct Layout {
    std::vector<Part> Parts;
    std::array<int, PlaneCells> PartOf;   // -1 for a dead cell
    std::array<Cell, PlaneCells> Unwrapped;
};

void FindParts(const Plane &board, Layout &layout)
{
    layout.PartOf.fill(-1);
    std::vector<Cell> queue;
    for (int x = 0; x < PlaneSize; ++x) {
        for (int y = 0; y < PlaneSize; ++y) {
            if (board[x][y] == 0 || layout.PartOf[std::size_t(x * PlaneSize + y)] >= 0)
                continue;
            const int index = int(layout.Parts.size());
            Part part;
            queue.assign(1, {x, y});
            layout.PartOf[std::size_t(x * PlaneSize + y)] = index;
            layout.Unwrapped[std::size_t(x * PlaneSize + y)] = {x, y};
            for (std::size_t next = 0; next < queue.size(); ++next) {
                const Cell here = queue[next];
                const Cell at = layout.Unwrapped[std::size_t(here.X * PlaneSize + here.Y)];
                part.Board.push_back(here);
                part.Unwrapped.push_back(at);
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        const int nx = Wrap(here.X + dx), ny = Wrap(here.Y + dy);
                        if ((dx == 0 && dy == 0) || board[nx][ny] == 0)
                            continue;
                        const std::size_t cell = std::size_t(nx * PlaneSize + ny);
                        const Cell expected{at.X + dx, at.Y + dy};
                        if (layout.PartOf[cell] < 0) {
                            layout.PartOf[cell] = index;
                            layout.Unwrapped[cell] = expected;
                            queue.push_back({nx, ny});
                        } else if (layout.Unwrapped[cell] != expected) {
                            part.Wraps = true;
                        }
                    }
                }
            }
            std::sort(part.Board.begin(), part.Board.end());
            std::sort(part.Unwrapped.begin(), part.Unwrapped.end());
            const CellBounds bounds = BoundsOf(part.Unwrapped);
            if (bounds.Width() > MaxObjectExtent || bounds.Height() > MaxObjectExtent)
                part.Wraps = true;
            layout.Parts.push_back(std::move(part));
        }
    }
}

// Every pair of parts with cells within NeighbourDistance of each other,
// once, those that touch first.
std::vector<Neighbours> FindNeighbours(const Layout &layout)
{
    std::map<std::pair<int, int>, Neighbours> pairs;
    for (std::size_t a = 0; a < layout.Parts.size(); ++a) {
        for (const Cell &cell : layout.Parts[a].Board) {
            const Cell at = layout.Unwrapped[std::size_t(cell.X * PlaneSize + cell.Y)];
            for (int dx = -NeighbourDistance; dx <= NeighbourDistance; ++dx) {
                for (int dy = -NeighbourDistance; dy <= NeighbourDistance; ++dy) {
                    const std::size_t other = std::size_t(Wrap(cell.X + dx) * PlaneSize + Wrap(cell.Y + dy));
                    const int b = layout.PartOf[other];
                    if (b <= int(a))
                        continue;
                    const Cell there = layout.Unwrapped[other];
                    Neighbours &pair = pairs.try_emplace({int(a), b}, Neighbours{int(a), b, {}, false}).first->second;
                    pair.Shift = {at.X + dx - there.X, at.Y + dy - there.Y};
                    pair.Touch = pair.Touch || (std::abs(dx) <= TouchDistance && std::abs(dy) <= TouchDistance);
                }
            }
        }
    }
    std::vector<Neighbours> neighbours;
    neighbours.reserve(pairs.size());
    for (const auto &[key, pair] : pairs)
        neighbours.push_back(pair);
    std::stable_partition(neighbours.begin(), neighbours.end(), [](const Neighbours &pair) { return pair.Touch; });
    return neighbours;
}

class Separation
{
public:
    Separation(const Layout &layout, const RuleTable &rule) : Layout_(layout), Rule_(rule)
    {
        const std::size_t count = layout.Parts.size();
        GroupOf_.resize(count);
        Offset_.assign(count, Cell{});
        Groups_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            GroupOf_[i] = int(i);
            Groups_[i].Parts = {int(i)};
            Groups_[i].Cells = layout.Parts[i].Unwrapped;
            Groups_[i].Wraps = layout.Parts[i].Wraps;
            Groups_[i].Stale = true;
        }
        RunStale();
    }

    // Joins the parts that do not run independently of each other.
    void Separate(const std::vector<Neighbours> &neighbours)
    {
        // Unsettled parts near each other are one object whatever they do,
        // so they are joined before anything runs again.
        for (const Neighbours &pair : neighbours) {
            const Group &a = Groups_[std::size_t(GroupOf_[std::size_t(pair.A)])];
            const Group &b = Groups_[std::size_t(GroupOf_[std::size_t(pair.B)])];
            if (&a != &b && !a.Run.Periodic && !b.Run.Periodic)
                Join(pair);
        }
        RunStale();
        for (bool joined = true; joined;) {
            joined = false;
            for (const Neighbours &pair : neighbours) {
                const int a = GroupOf_[std::size_t(pair.A)], b = GroupOf_[std::size_t(pair.B)];
                // A group joined in this round is tested again once it has run.
                if (a == b || Groups_[std::size_t(a)].Stale || Groups_[std::size_t(b)].Stale)
                    continue;
                if (!Independent(Groups_[std::size_t(a)], Groups_[std::size_t(b)], ShiftBetween(pair), pair.Touch)) {
                    Join(pair);
                    joined = true;
                }
            }
            RunStale();
        }
    }

    std::vector<CensusObject> Objects() const
    {
        std::vector<CensusObject> objects;
        for (std::size_t g = 0; g < Groups_.size(); ++g) {
            const Group &group = Groups_[g];
            if (group.Parts.empty())
                continue;
            CensusObject object;
            for (const int part : group.Parts)
                object.Cells = Joined(object.Cells, Layout_.Parts[std::size_t(part)].Board);
            if (!group.Wraps && group.Run.Periodic) {
                object.Period = group.Run.Period;
                object.Dx = group.Run.Dx;
                object.Dy = group.Run.Dy;
                object.Kind = group.Run.Moves()       ? ObjectKind::Spaceship
                            : group.Run.Period == 1 ? ObjectKind::StillLife
                                                    : ObjectKind::Oscillator;
                object.Apgcode = ApgcodeOf(group.Run);
            }
            objects.push_back(std::move(object));
        }
        return objects;
    }

private:
    // How far the group of pair.B moves into the frame of the group of pair.A.
    Cell ShiftBetween(const Neighbours &pair) const
    {
        const Cell a = Offset_[std::size_t(pair.A)], b = Offset_[std::size_t(pair.B)];
        return {a.X + pair.Shift.X - b.X, a.Y + pair.Shift.Y - b.Y};
    }

    void Join(const Neighbours &pair)
    {
        const Cell shift = ShiftBetween(pair);
        Group &into = Groups_[std::size_t(GroupOf_[std::size_t(pair.A)])];
        Group &from = Groups_[std::size_t(GroupOf_[std::size_t(pair.B)])];
        const CellSet moved = Translated(from.Cells, shift.X, shift.Y);
        const std::size_t cells = into.Cells.size() + moved.size();
        into.Cells = Joined(into.Cells, moved);
        // The same board cell reached along two ways round the torus.
        const CellBounds bounds = BoundsOf(into.Cells);
        into.Wraps = into.Wraps || from.Wraps || into.Cells.size() != cells || bounds.Width() > MaxObjectExtent
                  || bounds.Height() > MaxObjectExtent;
        const int target = GroupOf_[std::size_t(pair.A)];
        for (const int part : from.Parts) {
            Offset_[std::size_t(part)].X += shift.X;
            Offset_[std::size_t(part)].Y += shift.Y;
            GroupOf_[std::size_t(part)] = target;
            into.Parts.push_back(part);
        }
        from = Group();
        into.Stale = true;
    }

    void RunStale()
    {
        for (Group &group : Groups_) {
            if (!group.Stale)
                continue;
            group.Run = group.Wraps ? Evolution{} : Evolve(group.Cells, Rule_);
            group.Stale = false;
        }
    }

    // True when a and b (moved by shift) together run as each alone; two
    // unsettled groups never do.
    bool Independent(const Group &a, const Group &b, Cell shift, bool touch) const
    {
        if (a.Wraps || b.Wraps || (!a.Run.Periodic && !b.Run.Periodic))
            return false;
        int horizon = 0;
        if (a.Run.Periodic && b.Run.Periodic) {
            horizon = std::min(std::lcm(a.Run.Period, b.Run.Period), MaxCensusPeriod);
        } else {
            const int period = a.Run.Periodic ? a.Run.Period : b.Run.Period;
            horizon = std::clamp(2 * period, 8, UnsettledHorizon);
        }
        // Apart, and never touching as each runs: nothing to run together.
        if (!touch && !EverTouch(a.Run, b.Run, shift, horizon))
            return true;
        CellSet together = Joined(a.Cells, Translated(b.Cells, shift.X, shift.Y));
        if (together.size() != a.Cells.size() + b.Cells.size())
            return false;
        ScratchGrid grid(together);
        for (int t = 1; t <= horizon; ++t) {
            grid.Step(Rule_);
            const CellSet alone = a.Run.At(t), other = b.Run.At(t);
            if (grid.Population() != int(alone.size() + other.size()))
                return false;
            if (grid.Cells() != Joined(alone, Translated(other, shift.X, shift.Y)))
                return false;
        }
        return true;
    }

    // True when the cells of a and b (moved by shift) come within
    // TouchDistance of each other in some generation up to horizon.
    static bool EverTouch(const Evolution &a, const Evolution &b, Cell shift, int horizon)
    {
        for (int t = 0; t <= horizon; ++t) {
            const CellSet first = a.At(t), second = Translated(b.At(t), shift.X, shift.Y);
            const CellBounds one = BoundsOf(first), other = BoundsOf(second);
            if (first.empty() || second.empty() || one.Left > other.Right + TouchDistance
                || other.Left > one.Right + TouchDistance || one.Top > other.Bottom + TouchDistance
                || other.Top > one.Bottom + TouchDistance)
                continue;
            for (const Cell &p : first)
                for (const Cell &q : second)
                    if (std::abs(p.X - q.X) <= TouchDistance && std::abs(p.Y - q.Y) <= TouchDistance)
                        return true;
        }
        return false;
    }

    const Layout &Layout_;
    const RuleTable &Rule_;
    std::vector<int> GroupOf_;     // by part
    std::vector<Cell> Offset_;     // by part: where its own frame lies in its group's
    std::vector<Group> Groups_;    // by first part; emptied when joined into another
};

} // namespace

std::vector<CensusEntry> TallyObjects(const std::vector<CensusObject> &objects, bool named)
{
    std::map<std::string, CensusEntry> byCode;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const CensusObject &object = objects[i];
        CensusEntry &entry = byCode[object.Apgcode];
        if (entry.Count == 0) {
            entry.Apgcode = object.Apgcode;
            entry.Kind = object.Kind;
            entry.Name = named ? CommonName(object.Apgcode) : std::string();
            if (entry.Name.empty())
                entry.Name = DescribeObject(object.Kind, object.Period, object.Dx, object.Dy, int(object.Cells.size()));
        }
        ++entry.Count;
        entry.Cells += int(object.Cells.size());
        entry.Objects.push_back(i);
    }
    std::vector<CensusEntry> entries;
    entries.reserve(byCode.size());
    for (auto &[code, entry] : byCode)
        entries.push_back(std::move(entry));
    // The unsettled line, under the empty code, would come first among equals.
    std::stable_sort(entries.begin(), entries.end(), [](const CensusEntry &a, const CensusEntry &b) {
        if (a.Count != b.Count)
            return a.Count > b.Count;
        return !a.Apgcode.empty() && b.Apgcode.empty();
    });
    return entries;
}

Census TakeCensus(const Plane &board, const RuleTable &rule)
{
    Census census;
    if (rule[0] != 0) {
        CensusObject everything;
        for (int x = 0; x < PlaneSize; ++x)
            for (int y = 0; y < PlaneSize; ++y)
                if (board[x][y] != 0)
                    everything.Cells.push_back({x, y});
        if (!everything.Cells.empty())
            census.Objects.push_back(std::move(everything));
        census.Entries = TallyObjects(census.Objects, false);
        return census;
    }
    auto layout = std::make_unique<Layout>();
    FindParts(board, *layout);
    Separation separation(*layout, rule);
    separation.Separate(FindNeighbours(*layout));
    census.Objects = separation.Objects();
    census.Entries = TallyObjects(census.Objects, rule == ConwayRuleTable());
    return census;
}
