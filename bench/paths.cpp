// Motion planning and path following on their hot paths. mp_grid_path's search on a 200x200
// grid with 30% of the cells blocked (fixed seed), corner to corner, with diagonals (arg 1) or
// without (arg 0), next to a plain breadth-first search over a std::vector of distances and a
// std::deque queue that builds the same route; and positions along a 1,000-point path.
// items_per_second is searches, or GetPosition calls, per second.
#include "gameplay/MotionGrid.h"
#include "gameplay/Path.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int SIDE = 200;
constexpr int CELL = 16;
constexpr double BLOCKED_SHARE = 0.3;
constexpr float START = CELL / 2, GOAL = SIDE * CELL - CELL / 2;

// The blocked cells (index X * SIDE + Y), the same for every run; the corners stay free.
std::vector<bool> Obstacles()
{
    std::mt19937 random(20240611);
    std::bernoulli_distribution blocked(BLOCKED_SHARE);
    std::vector<bool> cells(SIDE * SIDE);
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = blocked(random);
    cells.front() = cells.back() = false;
    return cells;
}

void BM_MpGridPath(benchmark::State& state)
{
    const bool diagonal = state.range(0) != 0;
    const int grid = Motion_Grid_Create(0, 0, SIDE, SIDE, CELL, CELL);
    const std::vector<bool> obstacles = Obstacles();
    for (int X = 0; X < SIDE; ++X)
        for (int Y = 0; Y < SIDE; ++Y)
            if (obstacles[X * SIDE + Y])
                Motion_Grid_AddCell(grid, X, Y);
    CPath path;
    if (!Motion_Grid_Path(grid, &path, START, START, GOAL, GOAL, diagonal))
        state.SkipWithError("no route");
    for (auto _ : state)
        benchmark::DoNotOptimize(Motion_Grid_Path(grid, &path, START, START, GOAL, GOAL, diagonal));
    state.counters["points"] = path.GetCount();
    state.SetItemsProcessed(state.iterations());
    FINALIZE_Motion_Grid();
}

// The plain search: distances in a vector made per search, a deque as the queue, the same
// neighbour order and diagonal rule, the route walked back into a vector of points.
bool PlainSearch(const std::vector<bool>& blocked, bool diagonal, std::vector<std::pair<float, float>>& route)
{
    std::vector<int> dist(SIDE * SIDE, 0);
    std::deque<int> queue;
    const int start = 0, goal = SIDE * SIDE - 1;
    auto open = [&](int X, int Y) {
        return X >= 0 && X < SIDE && Y >= 0 && Y < SIDE && !blocked[X * SIDE + Y] && dist[X * SIDE + Y] == 0;
    };
    dist[start] = 1;
    queue.push_back(start);
    bool found = false;
    while (!queue.empty()) {
        const int c = queue.front();
        queue.pop_front();
        if (c == goal) {
            found = true;
            break;
        }
        const int X = c / SIDE, Y = c % SIDE;
        const bool l = open(X - 1, Y), r = open(X + 1, Y), u = open(X, Y - 1), d = open(X, Y + 1);
        const std::pair<int, int> steps[8] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
        const bool take[8] = {l, r, u, d, diagonal && l && d && open(X - 1, Y + 1), diagonal && l && u && open(X - 1, Y - 1),
                              diagonal && r && d && open(X + 1, Y + 1), diagonal && r && u && open(X + 1, Y - 1)};
        for (int k = 0; k < 8; ++k) {
            if (take[k]) {
                const int n = (X + steps[k].first) * SIDE + Y + steps[k].second;
                dist[n] = dist[c] + 1;
                queue.push_back(n);
            }
        }
    }
    if (!found)
        return false;
    route.clear();
    route.emplace_back(GOAL, GOAL);
    for (int c = goal; dist[c] > 2;) {
        const int X = c / SIDE, Y = c % SIDE;
        for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}) {
            const int nx = X + dx, ny = Y + dy;
            if (nx >= 0 && nx < SIDE && ny >= 0 && ny < SIDE && dist[nx * SIDE + ny] == dist[c] - 1) {
                c = nx * SIDE + ny;
                break;
            }
        }
        route.emplace_back((float)(c / SIDE * CELL + CELL / 2), (float)(c % SIDE * CELL + CELL / 2));
    }
    route.emplace_back(START, START);
    std::reverse(route.begin(), route.end());
    return true;
}

void BM_PlainVectorDequeSearch(benchmark::State& state)
{
    const bool diagonal = state.range(0) != 0;
    const std::vector<bool> obstacles = Obstacles();
    std::vector<std::pair<float, float>> route;
    if (!PlainSearch(obstacles, diagonal, route))
        state.SkipWithError("no route");
    for (auto _ : state)
        benchmark::DoNotOptimize(PlainSearch(obstacles, diagonal, route));
    state.counters["points"] = (double)route.size();
    state.SetItemsProcessed(state.iterations());
}

void BM_GetPosition(benchmark::State& state)
{
    CPath path;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coord(0.0f, 1000.0f);
    std::vector<SPathPoint> points(1000);
    for (SPathPoint& p : points)
        p = SPathPoint{coord(random), coord(random), 100.0f};
    path.SetClosed(false);
    path.SetPoints(points.data(), (int)points.size());
    float t = 0.0f, x, y, speed, sum = 0.0f;
    for (auto _ : state) {
        path.GetPosition(t, x, y, speed);
        sum += x;
        t += 0.000618034f;
        if (t > 1.0f)
            t -= 1.0f;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_MpGridPath)->Arg(0)->Arg(1);
BENCHMARK(BM_PlainVectorDequeSearch)->Arg(0)->Arg(1);
BENCHMARK(BM_GetPosition);
