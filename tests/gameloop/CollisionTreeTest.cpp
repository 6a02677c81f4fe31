/*
 * Exercises the R-tree behind collision searches at two levels. The first tests drive a bare tree
 * of integers: how nodes split, how entries are removed, how a callback ends a search, and whether
 * queries agree with a linear scan. The later ones drive the tree of a running room, where moving
 * an instance only puts it on a dirty list and UpdateTree, RebuildTree or the removal of marked
 * instances brings the entries up to date. Those tests share the global tree and lists, so the
 * order of moves, updates and searches decides what each search finds.
 */
#include "gameloop/CollisionTree.h"
#include "gameloop/Command.h"
#include "gameloop/RTree.h"
#include "CollisionWorld.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

// The 6 is the most branches a node holds, so a seventh box forces a split. The 2 is the fewest a
// split leaves in a group, so seven boxes divide 5 and 2 at the most uneven.
typedef RTree<int, int, float, 6, 2> Tree;

// The context must point to a vector of int. Returning true keeps the search going.
bool Collect(int data, void* context)
{
    ((std::vector<int>*)context)->push_back(data);
    return true;
}

void Insert(Tree& tree, int data, int x1, int y1, int x2, int y2)
{
    const int mins[2] = {x1, y1}, maxs[2] = {x2, y2};
    tree.Insert(mins, maxs, data);
}

// The order of hits depends on how the nodes were split, so the result is sorted to make it
// comparable.
std::vector<int> Search(const Tree& tree, Tree::Rect rect)
{
    std::vector<int> found;
    int count = 0;
    tree.Search(tree.m_root, &rect, count, Collect, &found);
    std::sort(found.begin(), found.end());
    return found;
}

// The data of a leaf, sorted, as "a b c".
std::string Leaf(const Tree::Node* node)
{
    // Pass level 0 nodes here: their branches carry data, while those of higher nodes lead to
    // children.
    std::vector<int> data;
    for (int i = 0; i < node->m_count; ++i)
        data.push_back(node->m_branch[i].m_data);
    std::sort(data.begin(), data.end());
    std::string s;
    for (int d : data)
        s += (s.empty() ? "" : " ") + std::to_string(d);
    return s;
}

TEST(CollisionTree, SeventhBoxSplitsTheRootLeafByCluster)
{
    // Clusters of 4 (data 1-4) and 3 (data 5-7), far apart, inserted interleaved.
    Tree tree(16);
    // The two clusters alternate, so a split by order of insertion instead of position would mix
    // them.
    const int boxes[7][2] = {{0, 0}, {1000, 1000}, {4, 0}, {1004, 1000}, {0, 4}, {1000, 1004}, {4, 4}};
    const int data[7] = {1, 5, 2, 6, 3, 7, 4};
    for (int i = 0; i < 7; ++i) {
        // Checked before each insertion, the seventh included: six boxes still fit in a root that
        // is a leaf.
        EXPECT_EQ(tree.m_root->m_level, 0);
        Insert(tree, data[i], boxes[i][0], boxes[i][1], boxes[i][0] + 2, boxes[i][1] + 2);
    }
    ASSERT_EQ(tree.m_root->m_level, 1);
    ASSERT_EQ(tree.m_root->m_count, 2);
    // Which group ends up in which branch does not matter, so the leaves are compared as a set.
    std::set<std::string> leaves = {Leaf(tree.m_root->m_branch[0].m_child), Leaf(tree.m_root->m_branch[1].m_child)};
    EXPECT_EQ(leaves, (std::set<std::string>{"1 2 3 4", "5 6 7"}));
    // Each root branch covers its leaf exactly.
    for (int b = 0; b < 2; ++b) {
        Tree::Rect cover = Tree::NodeCover(tree.m_root->m_branch[b].m_child);
        Tree::Rect held = tree.m_root->m_branch[b].m_rect;
        // The range runs from m_min to the end of m_max, so it relies on m_max directly following
        // m_min in Rect. Four numbers are compared.
        EXPECT_EQ(std::vector<int>(cover.m_min, cover.m_max + 2), std::vector<int>(held.m_min, held.m_max + 2));
    }

    // Removing everything leaves an empty leaf root.
    for (int i = 0; i < 7; ++i) {
        const int mins[2] = {boxes[i][0], boxes[i][1]}, maxs[2] = {boxes[i][0] + 2, boxes[i][1] + 2};
        // Remove returns false when it removed the entry and true when it did not find it.
        EXPECT_FALSE(tree.Remove(mins, maxs, data[i], false)) << data[i];
    }
    EXPECT_EQ(tree.m_root->m_level, 0);
    EXPECT_EQ(tree.m_root->m_count, 0);
}

// Six boxes lie side by side from x 0 to 17 and the seventh is far away. Grouping by distance
// alone would give 6 and 1, which breaks the minimum of 2 per group.
TEST(CollisionTree, AGroupHoldsAtMostFiveOfSeven)
{
    Tree tree(16);
    for (int i = 0; i < 6; ++i)
        Insert(tree, i + 1, i * 3, 0, i * 3 + 2, 2);
    Insert(tree, 7, 5000, 5000, 5002, 5002);
    ASSERT_EQ(tree.m_root->m_level, 1);
    std::string a = Leaf(tree.m_root->m_branch[0].m_child), b = Leaf(tree.m_root->m_branch[1].m_child);
    // The longer text belongs to the larger group, so a becomes the group of five whichever branch
    // held it.
    if (a.size() < b.size())
        std::swap(a, b);
    // One box of the large cluster (the one nearest the single box) joins it.
    EXPECT_EQ(a, "1 2 3 4 5");
    EXPECT_EQ(b, "6 7");
}

TEST(CollisionTree, CallbackReturningFalseEndsTheSearch)
{
    Tree tree(16);
    for (int i = 0; i < 20; ++i)
        Insert(tree, i, i, i, i + 10, i + 10);
    Tree::Rect all{{0, 0}, {100, 100}};
    int count = 0;
    // Without a callback the search just counts. Box i spans i to i + 10, so the last ends at 29
    // and all 20 lie inside the query.
    EXPECT_TRUE(tree.Search(tree.m_root, &all, count, nullptr, nullptr));
    EXPECT_EQ(count, 20);
    count = 0;
    int visits = 0;
    auto first = [](int, void* context) {
        ++*(int*)context;
        return false;
    };
    EXPECT_FALSE(tree.Search(tree.m_root, &all, count, first, &visits));
    EXPECT_EQ(visits, 1);
    // The hit that ended the search is counted too.
    EXPECT_EQ(count, 1);
    // A line is a start point and an extent, not two end points: this one runs from 0,0 to 50,50.
    Tree::Line line{0, 0, 50, 50};
    visits = count = 0;
    EXPECT_FALSE(tree.SearchLine(tree.m_root, &line, count, first, &visits));
    EXPECT_EQ(visits, 1);
}

// An entry may be stored under a rectangle other than the one the caller now has. With false as
// the last argument Remove follows overlapping branches only, and 5000 is far beyond the last box,
// which ends at 1170, so it finds nothing. With true it goes on to look through the whole tree and
// finds 17 by its data.
TEST(CollisionTree, StaleRectangleStillRemovesThroughTheWholeTree)
{
    Tree tree(16);
    for (int i = 0; i < 30; ++i)
        Insert(tree, i, i * 40, 0, i * 40 + 10, 10);
    const int staleMin[2] = {5000, 5000}, staleMax[2] = {5010, 5010};
    EXPECT_TRUE(tree.Remove(staleMin, staleMax, 17, false));
    EXPECT_FALSE(tree.Remove(staleMin, staleMax, 17, true));
    EXPECT_TRUE(tree.Remove(staleMin, staleMax, 17, true)); // gone now
    std::vector<int> left = Search(tree, Tree::Rect{{0, 0}, {2000, 10}});
    EXPECT_EQ(left.size(), 29u);
    EXPECT_EQ(std::count(left.begin(), left.end(), 17), 0);
}

TEST(CollisionTree, HorizontalSegmentHitsOnlyItsRow)
{
    Tree tree(16);
    Insert(tree, 1, 0, 10, 20, 10);
    Insert(tree, 2, 0, 11, 20, 11);
    Insert(tree, 3, 30, 10, 40, 10); // beyond the segment's end
    std::vector<int> found;
    int count = 0;
    // Starts at 0,10 and extends 20 to the right with no height, so it ends at x 20, short of box
    // 3, and misses box 2 one row further on.
    Tree::Line line{0, 10, 20, 0};
    tree.SearchLine(tree.m_root, &line, count, Collect, &found);
    EXPECT_EQ(found, std::vector<int>{1});
}

// Brute force over the same boxes as the tree: every query must find exactly the same set.
TEST(CollisionTree, SearchesMatchBruteForceOverTenThousandBoxes)
{
    struct {
        const char* name;
        int querySize; // largest side of a query rectangle, or the largest segment extent
        bool lines;
        int removeEvery; // 0: remove nothing before the queries
    } cases[] = {
        {"points", 0, false, 0},        {"small", 40, false, 0}, {"large", 3000, false, 0},
        {"after removals", 200, false, 3}, {"segments", 2000, true, 0}, {"segments after removals", 500, true, 2},
    };
    constexpr int BOXES = 10000, WORLD = 10000, QUERIES = 300;
    for (const auto& c : cases) {
        // The fixed seed makes a failure repeatable. It restarts for each case, so all cases build
        // the same boxes.
        std::mt19937 rng(20240611);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        Tree tree(1024);
        std::vector<Tree::Rect> rects(BOXES);
        std::vector<bool> present(BOXES, true);
        for (int i = 0; i < BOXES; ++i) {
            int x = uniform(0, WORLD), y = uniform(0, WORLD);
            rects[i] = Tree::Rect{{x, y}, {x + uniform(0, 200), y + uniform(0, 200)}};
            tree.Insert(rects[i].m_min, rects[i].m_max, i);
        }
        if (c.removeEvery > 0) {
            for (int i = 0; i < BOXES; i += c.removeEvery) {
                ASSERT_FALSE(tree.Remove(rects[i].m_min, rects[i].m_max, i, false)) << c.name << " " << i;
                present[i] = false;
            }
        }
        size_t hits = 0;
        for (int q = 0; q < QUERIES; ++q) {
            std::vector<int> expected, found;
            int count = 0;
            // The linear scan uses the tree's own overlap functions. The comparison therefore
            // tests the walk through the nodes and their covering rectangles, not the overlap
            // arithmetic itself.
            if (c.lines) {
                int x = uniform(0, WORLD), y = uniform(0, WORLD);
                Tree::Line line{(float)x, (float)y, (float)uniform(0, c.querySize),
                                (float)uniform(-c.querySize, c.querySize)};
                for (int i = 0; i < BOXES; ++i)
                    if (present[i] && Tree::LineOverlap(&line, &rects[i]))
                        expected.push_back(i);
                tree.SearchLine(tree.m_root, &line, count, Collect, &found);
                std::sort(found.begin(), found.end());
            } else {
                int x = uniform(0, WORLD), y = uniform(0, WORLD);
                Tree::Rect rect{{x, y}, {x + uniform(0, c.querySize), y + uniform(0, c.querySize)}};
                for (int i = 0; i < BOXES; ++i)
                    if (present[i] && Tree::Overlap(&rect, &rects[i]))
                        expected.push_back(i);
                found = Search(tree, rect);
                count = (int)found.size();
            }
            ASSERT_EQ(found, expected) << c.name << " query " << q;
            ASSERT_EQ(count, (int)expected.size()) << c.name;
            hits += expected.size();
        }
        // Guards against queries that agree because both sides are empty. In the points case the
        // box sides average 100, so 10000 boxes in a 10000 by 10000 world give about one hit per
        // query, some 300 against the 150 required.
        EXPECT_GT(hits, (size_t)QUERIES / 2) << c.name << ": too sparse to tell anything";
    }
}

// ---- The tree of a running room ----

class CollisionTreeUpkeep : public CollisionWorld {
protected:
    // The tree way has to be on before a test adds its instances, since the tests expect the tree
    // to follow them from then on.
    void SetUp() override
    {
        CollisionWorld::SetUp();
        option_use_fast_collision = true;
        m_obj = MakeSpriteObject(MakeSprite(0, 0, 10, 10));
    }
    // Ids (minus 100000) of the instances whose tree entries overlap the box.
    static std::string Entries(int x1, int y1, int x2, int y2)
    {
        std::vector<int> ids;
        // The search reads the tree as it stands and does not refresh moved instances first, so a
        // test can see an outdated entry.
        CollisionSearch(tagKZRECT{x1, y1, x2, y2}, [](CInstance* inst, void* context) {
            ((std::vector<int>*)context)->push_back(inst->i_id - 100000);
            return true;
        }, &ids);
        std::sort(ids.begin(), ids.end());
        std::string s;
        for (int id : ids)
            s += std::to_string(id) + " ";
        return s;
    }
    int m_obj = -1;
};

TEST_F(CollisionTreeUpkeep, MovedInstanceIsRefreshedOnceAtItsLastPlace)
{
    CInstance* a = m_room.AddInstance(0, 0, m_obj);
    m_room.AddInstance(500, 500, m_obj);
    ASSERT_NE(g_tree, nullptr);
    EXPECT_EQ(Entries(0, 0, 1000, 1000), "1 2 ");
    EXPECT_TRUE(s_test_list.Contains(a));
    UpdateTree();
    EXPECT_EQ(s_dirty_list.m_count, 0);

    a->SetPosition(100, 0);
    a->SetPosition(200, 0);
    a->SetPosition(300, 0);
    // Three moves leave one dirty entry, so the update enters the instance once, at 300, and never
    // at 100 or 200.
    EXPECT_EQ(s_dirty_list.m_count, 1);
    EXPECT_EQ(Entries(0, 0, 9, 9), "1 "); // not refreshed yet
    UpdateTree();
    EXPECT_EQ(s_dirty_list.m_count, 0);
    EXPECT_EQ(Entries(0, 0, 299, 9), "");
    EXPECT_EQ(Entries(300, 0, 300, 0), "1 ");

    // A marked instance is not re-entered; its old entry stays until it is deleted.
    a->i_marked = true;
    a->SetPosition(700, 700);
    // The update has to skip the marked instance without dropping its old entry, which the
    // deletion below still takes out.
    UpdateTree();
    EXPECT_EQ(Entries(700, 700, 709, 709), "");
    EXPECT_EQ(Entries(300, 0, 300, 0), "1 ");
    m_room.RemoveMarked();
    EXPECT_EQ(Entries(0, 0, 1000, 1000), "2 ");
    EXPECT_EQ(s_test_list.m_count, 1); // the second instance, still untested
}

TEST_F(CollisionTreeUpkeep, RebuildHoldsTheLiveActiveInstances)
{
    CInstance* a = m_room.AddInstance(0, 0, m_obj);
    CInstance* b = m_room.AddInstance(20, 0, m_obj);
    m_room.AddInstance(40, 0, m_obj);
    b->i_marked = true;
    a->SetPosition(60, 0); // dirty: entered at its new place
    RebuildTree();
    // Two boxes fit in a root leaf, so its branch count is the number of entries.
    EXPECT_EQ(g_tree->m_root->m_count, 2);
    EXPECT_EQ(Entries(0, 0, 100, 10), "1 3 ");
    EXPECT_EQ(Entries(60, 0, 60, 0), "1 ");
    m_room.RemoveMarked(); // b leaves without a tree entry
    m_room.ClearInstances();
    EXPECT_EQ(g_tree->m_root->m_count, 0);
}

// The limit lies between the two rounds: removing 250 entries keeps the tree, removing 251
// rebuilds it.
TEST_F(CollisionTreeUpkeep, ManyRemovalsRebuildTheTree)
{
    auto count = [](int x1, int y1, int x2, int y2) {
        int n = 0;
        CollisionSearch(tagKZRECT{x1, y1, x2, y2}, [](CInstance*, void* c) {
            ++*(int*)c;
            return true;
        }, &n);
        return n;
    };
    for (int marked : {250, 251}) {
        for (int i = 0; i < 300; ++i)
            m_room.AddInstance((float)(i * 20), 0, m_obj);
        UpdateTree();
        // Destroying only marks the instance. It stays linked until RemoveMarked, which is why the
        // loop can still read i_next afterwards.
        int n = 0;
        for (CInstance* inst = m_room.m_Active.m_pFirst; inst && n < marked; inst = inst->i_next, ++n)
            Command_Destroy(inst);
        // A survivor moves without a refresh: only a rebuild enters it at its new place.
        CInstance* survivor = m_room.m_Active.m_pLast;
        survivor->SetPosition(survivor->i_x, 500);
        m_room.RemoveMarked();
        EXPECT_EQ(count(-10, 500, 10000, 510), marked > 250 ? 1 : 0) << marked;
        // This box takes in both the old row and the new one, so the survivor counts once whether
        // or not the tree was rebuilt: 50 or 49 in all.
        EXPECT_EQ(count(-10, -10, 10000, 510), 300 - marked) << marked;
        m_room.ClearInstances();
    }
}

} // namespace
