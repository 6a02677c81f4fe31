// An R-tree over integer rectangles (Guttman's, with the quadratic split): the broad phase of
// collisions keeps every instance's bounding box in one, so that a question about an area
// visits only the boxes that overlap it. Nodes come from a pool of fixed-size blocks and go
// back to a free list; an operation never allocates beyond that.
//
// Rectangles are inclusive on all four sides; the area used to steer insertion and splits is
// (max y - min y) * (max x - min x) in ELEMTYPEREAL, so a one-pixel box has area 0.
#pragma once

#include "core/Console.h"
#include "core/MemoryManager.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

template <class DATATYPE, class ELEMTYPE, class ELEMTYPEREAL, int TMAXNODES, int TMINNODES>
class RTree {
    static_assert(std::is_trivially_copyable_v<DATATYPE>, "leaf data is stored in a union");
    static_assert(TMINNODES >= 1 && TMINNODES * 2 <= TMAXNODES + 1, "minimum fill must allow a split");

public:
    struct Node;

    // {min x, min y, max x, max y}, inclusive.
    struct Rect {
        ELEMTYPE m_min[2];
        ELEMTYPE m_max[2];
    };
    // A child node in an internal node, the data in a leaf.
    struct Branch {
        Rect m_rect;
        union {
            Node* m_child;
            DATATYPE m_data;
        };
    };
    // level 0 is a leaf; -1 marks a node just taken from the pool.
    struct Node {
        int32_t m_count;
        int32_t m_level;
        Branch m_branch[TMAXNODES];

        bool IsInternalNode() const { return m_level > 0; }
        bool IsLeaf() const { return m_level == 0; }
    };
    // A segment from (x, y) to (x + dx, y + dy), dx >= 0.
    struct Line {
        float x, y, dx, dy;
    };
    // An entry of the re-insertion list of a removal.
    struct ListNode {
        ListNode* m_pNext;
        Node* m_pNode;
    };
    // Working data of a split of a full node plus one branch.
    struct PartitionVars {
        int m_partition[TMAXNODES + 1];
        int m_total;
        int m_minFill;
        int m_count[2];
        Rect m_cover[2];
        ELEMTYPEREAL m_area[2];
        Branch m_branchBuf[TMAXNODES + 1];
        int m_branchCount;
        Rect m_coverSplit;
        ELEMTYPEREAL m_coverSplitArea;
    };
    // Visits one found entry; false ends the search.
    typedef bool (*Callback)(DATATYPE data, void* context);

    // An empty tree: one pool block of blockSize nodes and a leaf root.
    explicit RTree(int blockSize) : m_blockSize(blockSize > 0 ? blockSize : 1)
    {
        m_root = AllocNode();
        if (m_root)
            m_root->m_level = 0;
    }
    // Frees the pool blocks and the block array.
    ~RTree()
    {
        for (int i = 0; i < m_blockCount; ++i)
            MemoryManager::Free(m_ppBlocks[i]);
        MemoryManager::Free(m_ppBlocks);
    }
    RTree(const RTree&) = delete;
    RTree& operator=(const RTree&) = delete;

    // Inserts a branch at a level (0 for data); true when the root was split and replaced.
    bool InsertRect(const Branch& branch, Node** root, int level)
    {
        if (!*root)
            return false;
        Node* newNode = nullptr;
        if (!InsertRectRec(branch, *root, &newNode, level))
            return false;
        Node* newRoot = AllocNode();
        if (!newRoot)
            return false; // NOTE: the split-off half is lost; its entries are never found again.
        newRoot->m_level = (*root)->m_level + 1;
        Branch b;
        b.m_rect = NodeCover(*root);
        b.m_child = *root;
        AddBranch(&b, newRoot, nullptr);
        b.m_rect = NodeCover(newNode);
        b.m_child = newNode;
        AddBranch(&b, newRoot, nullptr);
        *root = newRoot;
        return true;
    }

    // Inserts data under the rectangle [min, max].
    void Insert(const ELEMTYPE min[2], const ELEMTYPE max[2], const DATATYPE& data)
    {
        Branch b;
        b.m_rect = Rect{{min[0], min[1]}, {max[0], max[1]}};
        b.m_data = data;
        InsertRect(b, &m_root, 0);
    }

    // Removes the leaf entry holding data, sought under [min, max] and, when not found there and
    // searchAll is set, under the cover of the whole tree; true when it was not found.
    bool Remove(const ELEMTYPE min[2], const ELEMTYPE max[2], const DATATYPE& data, bool searchAll)
    {
        Rect rect{{min[0], min[1]}, {max[0], max[1]}};
        bool notFound = RemoveRect(&rect, data, &m_root);
        if (notFound && searchAll && m_root && m_root->m_count > 0) {
            rect = NodeCover(m_root);
            notFound = RemoveRect(&rect, data, &m_root);
        }
        return notFound;
    }

    // Removes the entry holding data under rect; true when it was not found.
    bool RemoveRect(Rect* rect, const DATATYPE& data, Node** root)
    {
        if (!*root)
            return true;
        // Only the nodes on the path to the entry can underflow, one per level.
        ListNode storage[MAX_DEPTH];
        m_pListStorage = storage;
        m_listUsed = 0;
        ListNode* reInsertList = nullptr;
        if (RemoveRectRec(rect, data, *root, &reInsertList))
            return true;
        while (reInsertList) {
            Node* node = reInsertList->m_pNode;
            for (int i = 0; i < node->m_count; ++i)
                InsertRect(node->m_branch[i], root, node->m_level);
            reInsertList = reInsertList->m_pNext;
            FreeNode(node);
        }
        if ((*root)->m_count == 1 && (*root)->IsInternalNode()) {
            Node* child = (*root)->m_branch[0].m_child;
            FreeNode(*root);
            *root = child;
        }
        return false;
    }

    // Counts every leaf entry overlapping rect and hands it to the callback (when given); a
    // callback returning false ends the whole search, which then returns false.
    bool Search(Node* node, const Rect* rect, int& count, Callback callback, void* context) const
    {
        if (!node)
            return true;
        if (node->IsInternalNode()) {
            for (int i = 0; i < node->m_count; ++i)
                if (Overlap(rect, &node->m_branch[i].m_rect))
                    if (!Search(node->m_branch[i].m_child, rect, count, callback, context))
                        return false;
            return true;
        }
        for (int i = 0; i < node->m_count; ++i) {
            if (!Overlap(rect, &node->m_branch[i].m_rect))
                continue;
            ++count;
            if (callback && !callback(node->m_branch[i].m_data, context))
                return false;
        }
        return true;
    }

    // The same for the entries whose box the segment crosses.
    bool SearchLine(Node* node, const Line* line, int& count, Callback callback, void* context) const
    {
        if (!node)
            return true;
        if (node->IsInternalNode()) {
            for (int i = 0; i < node->m_count; ++i)
                if (LineOverlap(line, &node->m_branch[i].m_rect))
                    if (!SearchLine(node->m_branch[i].m_child, line, count, callback, context))
                        return false;
            return true;
        }
        for (int i = 0; i < node->m_count; ++i) {
            if (!LineOverlap(line, &node->m_branch[i].m_rect))
                continue;
            ++count;
            if (callback && !callback(node->m_branch[i].m_data, context))
                return false;
        }
        return true;
    }

    // The smallest rectangle holding every branch of node.
    static Rect NodeCover(const Node* node)
    {
        Rect r = node->m_branch[0].m_rect;
        for (int i = 1; i < node->m_count; ++i)
            r = CombineRect(&r, &node->m_branch[i].m_rect);
        return r;
    }

    // Inclusive overlap on all four sides.
    static bool Overlap(const Rect* a, const Rect* b)
    {
        for (int d = 0; d < 2; ++d)
            if (a->m_min[d] > b->m_max[d] || b->m_min[d] > a->m_max[d])
                return false;
        return true;
    }

    // Whether the segment crosses the box: rejected on the extents, then on the y of the
    // segment at the box's left and right edges.
    static bool LineOverlap(const Line* line, const Rect* r)
    {
        const float x = line->x, y = line->y, dx = line->dx, dy = line->dy;
        const float minX = (float)r->m_min[0], maxX = (float)r->m_max[0];
        const float minY = (float)r->m_min[1], maxY = (float)r->m_max[1];
        if (!(x < maxX + 1.0f && x + dx >= minX))
            return false;
        const float y2 = y + dy;
        if (!((y < y2 ? y : y2) < maxY + 1.0f && (y < y2 ? y2 : y) >= minY))
            return false;
        float ya = x >= minX || dx == 0.0f ? y : y + (minX - x) * dy / dx;
        float yb = y2;
        if (x + dx > maxX) {
            const float run = (x + dx) - (x > minX ? x : minX);
            if (run > 0.0f)
                yb += (yb - ya) * (maxX - (x + dx)) / run;
        }
        if (ya < minY && yb < minY)
            return false;
        if (ya >= maxY + 1.0f && yb >= maxY + 1.0f)
            return false;
        return true;
    }

    Node* m_root = nullptr;

private:
    // Deeper than any tree the pool could hold: with at least 2 branches per node, 64 levels
    // would need 2^64 entries.
    static constexpr int MAX_DEPTH = 64;

    static Rect CombineRect(const Rect* a, const Rect* b)
    {
        Rect r;
        for (int d = 0; d < 2; ++d) {
            r.m_min[d] = a->m_min[d] < b->m_min[d] ? a->m_min[d] : b->m_min[d];
            r.m_max[d] = a->m_max[d] > b->m_max[d] ? a->m_max[d] : b->m_max[d];
        }
        return r;
    }

    static ELEMTYPEREAL RectArea(const Rect* r)
    {
        return ((ELEMTYPEREAL)r->m_max[1] - (ELEMTYPEREAL)r->m_min[1]) *
               ((ELEMTYPEREAL)r->m_max[0] - (ELEMTYPEREAL)r->m_min[0]);
    }

    // Descends to the level, adding the branch there; true when node was split (*newNode
    // receives the other half).
    bool InsertRectRec(const Branch& branch, Node* node, Node** newNode, int level)
    {
        if (node->m_level > level) {
            Node* other = nullptr;
            int index = PickBranch(&branch.m_rect, node);
            if (!InsertRectRec(branch, node->m_branch[index].m_child, &other, level)) {
                node->m_branch[index].m_rect = CombineRect(&branch.m_rect, &node->m_branch[index].m_rect);
                return false;
            }
            node->m_branch[index].m_rect = NodeCover(node->m_branch[index].m_child);
            Branch b;
            b.m_child = other;
            b.m_rect = NodeCover(other);
            return AddBranch(&b, node, newNode);
        }
        if (node->m_level == level)
            return AddBranch(&branch, node, newNode);
        return false;
    }

    // Appends the branch, splitting a full node; true when it split.
    bool AddBranch(const Branch* branch, Node* node, Node** newNode)
    {
        if (node->m_count < TMAXNODES) {
            node->m_branch[node->m_count++] = *branch;
            return false;
        }
        return newNode && SplitNode(node, branch, newNode);
    }

    // Removes branch index, moving the last branch into its place.
    static void DisconnectBranch(Node* node, int index)
    {
        node->m_branch[index] = node->m_branch[node->m_count - 1];
        --node->m_count;
    }

    // The branch needing the least area increase to take the rectangle; on a tie the smaller,
    // then the earlier.
    static int PickBranch(const Rect* rect, const Node* node)
    {
        int best = 0;
        ELEMTYPEREAL bestIncrease = 0, bestArea = 0;
        for (int i = 0; i < node->m_count; ++i) {
            const Rect* cur = &node->m_branch[i].m_rect;
            ELEMTYPEREAL area = RectArea(cur);
            Rect combined = CombineRect(rect, cur);
            ELEMTYPEREAL increase = RectArea(&combined) - area;
            if (i == 0 || increase < bestIncrease || (increase == bestIncrease && area < bestArea)) {
                best = i;
                bestArea = area;
                bestIncrease = increase;
            }
        }
        return best;
    }

    // Splits a full node plus one branch into node and a new node of the same level.
    bool SplitNode(Node* node, const Branch* branch, Node** newNode)
    {
        Node* other = AllocNode();
        if (!other)
            return false; // NOTE: the branch is dropped; the tree stays valid.
        PartitionVars& pv = m_partition;
        GetBranches(node, branch, &pv);
        ChoosePartition(&pv, TMINNODES);
        other->m_level = node->m_level;
        node->m_count = 0;
        for (int i = 0; i < pv.m_total; ++i)
            AddBranch(&pv.m_branchBuf[i], pv.m_partition[i] == 0 ? node : other, nullptr);
        *newNode = other;
        return true;
    }

    static void GetBranches(const Node* node, const Branch* branch, PartitionVars* pv)
    {
        for (int i = 0; i < TMAXNODES; ++i)
            pv->m_branchBuf[i] = node->m_branch[i];
        pv->m_branchBuf[TMAXNODES] = *branch;
        pv->m_branchCount = TMAXNODES + 1;
        pv->m_coverSplit = pv->m_branchBuf[0].m_rect;
        for (int i = 1; i < TMAXNODES + 1; ++i)
            pv->m_coverSplit = CombineRect(&pv->m_coverSplit, &pv->m_branchBuf[i].m_rect);
        pv->m_coverSplitArea = RectArea(&pv->m_coverSplit);
    }

    static void Classify(int index, int group, PartitionVars* pv)
    {
        pv->m_partition[index] = group;
        if (pv->m_count[group] == 0)
            pv->m_cover[group] = pv->m_branchBuf[index].m_rect;
        else
            pv->m_cover[group] = CombineRect(&pv->m_branchBuf[index].m_rect, &pv->m_cover[group]);
        pv->m_area[group] = RectArea(&pv->m_cover[group]);
        ++pv->m_count[group];
    }

    // The two rectangles that would waste the most area together start the two groups.
    static void PickSeeds(PartitionVars* pv)
    {
        ELEMTYPEREAL area[TMAXNODES + 1];
        for (int i = 0; i < pv->m_total; ++i)
            area[i] = RectArea(&pv->m_branchBuf[i].m_rect);
        // Below any waste: a waste is at least minus the smaller area, so above minus the cover.
        ELEMTYPEREAL worst = -pv->m_coverSplitArea - 1;
        int seed0 = 0, seed1 = 1;
        for (int a = 0; a < pv->m_total - 1; ++a) {
            for (int b = a + 1; b < pv->m_total; ++b) {
                Rect one = CombineRect(&pv->m_branchBuf[a].m_rect, &pv->m_branchBuf[b].m_rect);
                ELEMTYPEREAL waste = RectArea(&one) - area[a] - area[b];
                if (waste > worst) {
                    worst = waste;
                    seed0 = a;
                    seed1 = b;
                }
            }
        }
        Classify(seed0, 0, pv);
        Classify(seed1, 1, pv);
    }

    // Quadratic split: each round assigns the branch with the strongest preference; once a
    // group holds total - minFill branches the rest go to the other.
    static void ChoosePartition(PartitionVars* pv, int minFill)
    {
        pv->m_total = pv->m_branchCount;
        pv->m_minFill = minFill;
        pv->m_count[0] = pv->m_count[1] = 0;
        pv->m_area[0] = pv->m_area[1] = 0;
        for (int i = 0; i < pv->m_total; ++i)
            pv->m_partition[i] = -1;
        PickSeeds(pv);
        const int cap = pv->m_total - pv->m_minFill;
        while (pv->m_count[0] + pv->m_count[1] < pv->m_total && pv->m_count[0] < cap && pv->m_count[1] < cap) {
            ELEMTYPEREAL biggestDiff = -1;
            int chosen = -1, betterGroup = 0;
            for (int i = 0; i < pv->m_total; ++i) {
                if (pv->m_partition[i] != -1)
                    continue;
                const Rect* cur = &pv->m_branchBuf[i].m_rect;
                Rect r0 = CombineRect(cur, &pv->m_cover[0]);
                Rect r1 = CombineRect(cur, &pv->m_cover[1]);
                ELEMTYPEREAL growth0 = RectArea(&r0) - pv->m_area[0];
                ELEMTYPEREAL growth1 = RectArea(&r1) - pv->m_area[1];
                ELEMTYPEREAL diff = growth1 - growth0;
                int group = 0;
                if (diff < 0) {
                    group = 1;
                    diff = -diff;
                }
                if (chosen < 0 || diff > biggestDiff) {
                    biggestDiff = diff;
                    chosen = i;
                    betterGroup = group;
                } else if (diff == biggestDiff && pv->m_count[group] < pv->m_count[betterGroup]) {
                    chosen = i;
                    betterGroup = group;
                }
            }
            Classify(chosen, betterGroup, pv);
        }
        if (pv->m_count[0] + pv->m_count[1] < pv->m_total) {
            int group = pv->m_count[0] >= cap ? 1 : 0;
            for (int i = 0; i < pv->m_total; ++i)
                if (pv->m_partition[i] == -1)
                    Classify(i, group, pv);
        }
    }

    // Removes the entry below node; on the way back up an underfull child leaves its parent
    // and goes on the re-insertion list. True when not found.
    bool RemoveRectRec(const Rect* rect, const DATATYPE& data, Node* node, ListNode** list)
    {
        if (node->IsInternalNode()) {
            for (int i = 0; i < node->m_count; ++i) {
                if (!Overlap(rect, &node->m_branch[i].m_rect))
                    continue;
                Node* child = node->m_branch[i].m_child;
                if (RemoveRectRec(rect, data, child, list))
                    continue;
                if (child->m_count >= TMINNODES) {
                    node->m_branch[i].m_rect = NodeCover(child);
                } else {
                    ListNode* entry = &m_pListStorage[m_listUsed++];
                    entry->m_pNode = child;
                    entry->m_pNext = *list;
                    *list = entry;
                    DisconnectBranch(node, i);
                }
                return false;
            }
            return true;
        }
        for (int i = 0; i < node->m_count; ++i) {
            if (node->m_branch[i].m_data == data) {
                DisconnectBranch(node, i);
                return false;
            }
        }
        return true;
    }

    // A node from the free list or the newest block; null when a new block cannot be had.
    Node* AllocNode()
    {
        Node* node = m_pFree;
        if (node) {
            memcpy(&m_pFree, node, sizeof(Node*));
        } else {
            if (m_blockCount == 0 || m_usedInBlock == m_blockSize) {
                Node* block = (Node*)MemoryManager::Alloc(sizeof(Node) * (size_t)m_blockSize, __FILE__, __LINE__, false);
                if (!block || !MemoryManager::SetLength((void**)&m_ppBlocks, sizeof(Node*) * (size_t)(m_blockCount + 1),
                                                        __FILE__, __LINE__)) {
                    MemoryManager::Free(block);
                    rel_csol->Output("Collision tree: out of memory\n");
                    return nullptr;
                }
                m_ppBlocks[m_blockCount++] = block;
                m_usedInBlock = 0;
            }
            node = &m_ppBlocks[m_blockCount - 1][m_usedInBlock++];
        }
        node->m_count = 0;
        node->m_level = -1;
        return node;
    }

    // Returns a node to the free list (its first word links to the next free one).
    void FreeNode(Node* node)
    {
        memcpy(node, &m_pFree, sizeof(Node*));
        m_pFree = node;
    }

    int m_blockSize;
    Node** m_ppBlocks = nullptr;
    int m_blockCount = 0;
    int m_usedInBlock = 0;
    Node* m_pFree = nullptr;
    PartitionVars m_partition;
    ListNode* m_pListStorage = nullptr;
    int m_listUsed = 0;
};
