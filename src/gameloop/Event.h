// Events: the globals naming the running event and the event names of error reports.
// TODO(issue 6): placeholder until events and their dispatch exist.
#pragma once

// Object index on which the running handler was found (the timeline for a moment).
extern int Current_Object;
// Type of the running event (100000 for a timeline moment, -1 a shader compilation).
extern int Current_Event_Type;
// Sub-type of the running event (the step of a timeline moment).
extern int Current_Event_Number;
// Index of the running action within its event.
extern int Current_Action_Index;

// The display name of an event (a static buffer or a constant text; not to be freed).
const char* Get_Event_Name(int type, int subtype);
