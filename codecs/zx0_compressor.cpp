// SPDX-License-Identifier: GPL-2.0-or-later
// An exact shortest-path search over the states a ZX0 decoder passes through: after a block
// ending at byte i, the last offset o, and whether that block was a literal (a copy from the
// last offset may only follow a literal, a literal only a copy).
//
// Copies ending at i with offset o can start anywhere in the run of bytes that match at o.
// A copy from a new offset costs the same from any state, so it only needs the cheapest
// state at its start; literals and last-offset copies keep o, so each offset keeps short
// lists of the states that can still turn out cheapest (a state is dropped only when another
// is at least as cheap for every later byte).
#include "codecs/zx0_compressor.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int Unreached = INT_MAX / 2;
constexpr int NoNode = -1;
constexpr int OffsetLowSpan = 128;

// A path's last block, and the path before it.
struct Node {
    int parent = NoNode;
    int refs = 0;
    Zx0Block block;
};

// Nodes shared by the paths that still may be taken, freed when none holds them.
class NodePool {
public:
    int make(Zx0Block block, int parent)
    {
        int index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<int>(nodes_.size());
            nodes_.emplace_back();
        }
        nodes_[static_cast<std::size_t>(index)] = Node{parent, 1, block};
        hold(parent);
        return index;
    }

    void hold(int index)
    {
        if (index != NoNode)
            ++nodes_[static_cast<std::size_t>(index)].refs;
    }

    void release(int index)
    {
        while (index != NoNode && --nodes_[static_cast<std::size_t>(index)].refs == 0) {
            free_.push_back(index);
            index = nodes_[static_cast<std::size_t>(index)].parent;
        }
    }

    const Node& operator[](int index) const { return nodes_[static_cast<std::size_t>(index)]; }

private:
    std::vector<Node> nodes_;
    std::vector<int> free_;
};

// A state a later block may start from: its cost in bits, where it ends, its path.
struct Candidate {
    int bits;
    int end;
    int node;
};

int floorLog2(int value)
{
    int log = 0;
    while (value > 1) {
        value >>= 1;
        ++log;
    }
    return log;
}

// The most the gamma code of a length can grow when the length grows by `more`.
int gammaGrowth(int more)
{
    return 2 * floorLog2(more + 1);
}

int literalBits(int length)
{
    return 1 + zx0GammaBits(length) + 8 * length;
}

// States a literal may follow: a literal from an earlier state pays 8 bits a byte more.
void offerLiteralSource(std::vector<Candidate>& list, Candidate candidate, NodePool& pool)
{
    while (!list.empty() &&
           list.back().bits + 8 * (candidate.end - list.back().end) >= candidate.bits) {
        pool.release(list.back().node);
        list.pop_back();
    }
    if (!list.empty()) {
        const int distance = candidate.end - list.back().end;
        if (candidate.bits >= list.back().bits + 8 * distance + gammaGrowth(distance)) {
            pool.release(candidate.node);
            return;
        }
    }
    list.push_back(candidate);
}

// States a last-offset copy may follow, all within the current run of matching bytes.
void offerCopySource(std::vector<Candidate>& list, Candidate candidate, NodePool& pool)
{
    while (!list.empty() && list.back().bits >= candidate.bits) {
        pool.release(list.back().node);
        list.pop_back();
    }
    if (!list.empty() &&
        candidate.bits >= list.back().bits + gammaGrowth(candidate.end - list.back().end)) {
        pool.release(candidate.node);
        return;
    }
    list.push_back(candidate);
}

// The cheapest literal from one of `list` ending at `end`.
Candidate cheapestLiteral(const std::vector<Candidate>& list, int end)
{
    Candidate best{Unreached, end, NoNode};
    for (const Candidate& from : list) {
        const int bits = from.bits + literalBits(end - from.end);
        if (bits < best.bits)
            best = {bits, from.end, from.node};
    }
    return best;
}

void clear(std::vector<Candidate>& list, NodePool& pool)
{
    for (const Candidate& candidate : list)
        pool.release(candidate.node);
    list.clear();
}

}  // namespace

std::vector<Zx0Block> zx0OptimalParse(std::span<const std::uint8_t> data)
{
    const int size = static_cast<int>(data.size());
    if (size == 0)
        return {};
    const int maxOffset = std::min(size - 1, Zx0MaxOffset);
    NodePool pool;

    // The cheapest state of any kind at each end, and its path.
    std::vector<int> bestBits(static_cast<std::size_t>(size + 1), Unreached);
    std::vector<int> bestNode(static_cast<std::size_t>(size + 1), NoNode);
    // Per offset: the matching run ending here, literal sources (copies with that offset,
    // or the start for the initial offset), last-offset copy sources (literals with it).
    std::vector<int> run(static_cast<std::size_t>(maxOffset + 1), 0);
    std::vector<std::vector<Candidate>> literalSources(static_cast<std::size_t>(maxOffset + 1));
    std::vector<std::vector<Candidate>> copySources(static_cast<std::size_t>(maxOffset + 1));
    // Literal sources for the cheapest literal whatever its offset: the cheapest copy at
    // each end, and the start. The first literal has no kind bit: the start costs -1.
    std::vector<Candidate> anyLiteralSources;
    anyLiteralSources.push_back({-1, 0, NoNode});
    if (maxOffset >= Zx0InitialOffset)
        literalSources[Zx0InitialOffset].push_back({-1, 0, NoNode});

    // newCopy[length]: the cheapest state a new-offset copy of up to that length ending
    // here can start from, the length's bits included.
    std::vector<std::pair<int, int>> newCopy(static_cast<std::size_t>(size + 1));

    for (int end = 1; end <= size; ++end) {
        const auto at = static_cast<std::size_t>(end);
        const int offsets = std::min(end - 1, maxOffset);
        int longestRun = 0;
        for (int offset = 1; offset <= offsets; ++offset) {
            int& length = run[static_cast<std::size_t>(offset)];
            length =
                data[at - 1] == data[at - 1 - static_cast<std::size_t>(offset)] ? length + 1 : 0;
            longestRun = std::max(longestRun, length);
        }
        for (int length = 2; length <= std::min(longestRun, end - 1); ++length) {
            const int bits =
                bestBits[at - static_cast<std::size_t>(length)] + zx0GammaBits(length - 1);
            const std::pair<int, int> shorter = length == 2
                ? std::pair{Unreached, 0}
                : newCopy[static_cast<std::size_t>(length - 1)];
            newCopy[static_cast<std::size_t>(length)] =
                bits < shorter.first ? std::pair{bits, length} : shorter;
        }

        Candidate cheapestCopy{Unreached, end, NoNode};
        // Offset `end` itself only has the start's literal, for the initial offset.
        for (int offset = 1; offset <= std::min(end, maxOffset); ++offset) {
            const auto o = static_cast<std::size_t>(offset);
            const int length = offset <= offsets ? run[o] : 0;
            int bits = Unreached;
            int parent = NoNode;
            Zx0Block block{Zx0BlockKind::LastOffset, 0, 0};
            if (length == 0) {
                clear(copySources[o], pool);
            } else {
                for (const Candidate& from : copySources[o]) {
                    const int total = from.bits + 1 + zx0GammaBits(end - from.end);
                    if (total < bits) {
                        bits = total;
                        parent = from.node;
                        block.length = end - from.end;
                    }
                }
                const int reach = std::min(length, end - 1);
                if (reach >= 2) {
                    const auto [startBits, copyLength] = newCopy[static_cast<std::size_t>(reach)];
                    const int total =
                        startBits + 8 + zx0GammaBits((offset - 1) / OffsetLowSpan + 1);
                    if (total < bits) {
                        bits = total;
                        parent = bestNode[at - static_cast<std::size_t>(copyLength)];
                        block = {Zx0BlockKind::NewOffset, copyLength, offset};
                    }
                }
            }
            // A literal ending here keeps this offset for a copy from it starting here; it
            // comes from the copies before this one.
            if (end < size && data[at] == data[at - o]) {
                const Candidate literal = cheapestLiteral(literalSources[o], end);
                if (literal.bits < Unreached)
                    offerCopySource(
                        copySources[o],
                        {literal.bits, end,
                         pool.make({Zx0BlockKind::Literal, end - literal.end, 0}, literal.node)},
                        pool);
            }
            if (bits >= Unreached)
                continue;
            std::vector<Candidate>& sources = literalSources[o];
            const bool cheapest = bits < cheapestCopy.bits;
            const bool worthKeeping = sources.empty() ||
                bits < sources.back().bits + 8 * (end - sources.back().end) +
                        gammaGrowth(end - sources.back().end);
            if (!cheapest && !worthKeeping)
                continue;
            const int node = pool.make(block, parent);
            if (cheapest) {
                pool.release(cheapestCopy.node);
                pool.hold(node);
                cheapestCopy = {bits, end, node};
            }
            offerLiteralSource(sources, {bits, end, node}, pool);
        }

        const Candidate literal = cheapestLiteral(anyLiteralSources, end);
        if (literal.bits <= cheapestCopy.bits) {
            bestBits[at] = literal.bits;
            bestNode[at] = pool.make({Zx0BlockKind::Literal, end - literal.end, 0}, literal.node);
        } else {
            bestBits[at] = cheapestCopy.bits;
            bestNode[at] = cheapestCopy.node;
            pool.hold(cheapestCopy.node);
        }
        if (cheapestCopy.node != NoNode)
            offerLiteralSource(anyLiteralSources, cheapestCopy, pool);
    }

    std::vector<Zx0Block> blocks;
    for (int node = bestNode[static_cast<std::size_t>(size)]; node != NoNode;
         node = pool[node].parent)
        blocks.push_back(pool[node].block);
    std::reverse(blocks.begin(), blocks.end());
    for (Zx0Block& block : blocks)
        if (block.kind != Zx0BlockKind::NewOffset)
            block.offset = 0;
    return blocks;
}

std::vector<std::uint8_t> zx0Compress(std::span<const std::uint8_t> data)
{
    return zx0Encode(data, zx0OptimalParse(data));
}
