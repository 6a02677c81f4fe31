// The step planners: the calling instance moves one step towards a goal, straight (linear) or
// around obstacles by trying directions beside the goal direction (potential field), and the
// same steps simulated from the instance's position produce whole paths. obj names what must
// be avoided: an object index or an instance id, or -3 for all instances, where check all
// chooses between every instance and solid ones only.
#pragma once

class CInstance;
class CPath;

// The potential-field settings; planning never changes them.
namespace Motion_Potential {
// Largest turn in degrees in one step (30).
extern float Pot_Maxrot;
// Degrees between the directions tried (10).
extern float Pot_Step;
// Step lengths ahead a direction must also be free (3).
extern float Pot_Ahead;
// Turn on the spot when no direction works (true).
extern bool Pot_OnSpot;
} // namespace Motion_Potential

// One straight step of at most stepSize; true when the goal is reached (or lies within the
// step but is not free).
bool Motion_Linear_Step(CInstance* inst, float xgoal, float ygoal, float stepSize, int obj, bool checkAll);
// One potential-field step; true when the goal is reached (or lies within the step but is not
// free).
bool Motion_Potential_Step(CInstance* inst, float xgoal, float ygoal, float stepSize, int obj, bool checkAll);
// Writes the linear steps to the goal into path (straight, open); true when they reach it.
// The instance keeps its position and direction.
bool Motion_Linear_Path(CInstance* inst, CPath* path, float xgoal, float ygoal, float stepSize, int obj,
                        bool checkAll);
// Writes the potential steps to the goal into path; false when the path grows longer than
// factor times the straight distance or stalls. The instance keeps its position and direction.
bool Motion_Potential_Path(CInstance* inst, CPath* path, float xgoal, float ygoal, float stepSize, float factor,
                           int obj, bool checkAll);
// Stores the settings, the first three at least 1.
void Motion_Potential_Settings(float maxRotation, float rotationStep, float ahead, bool onSpot);
