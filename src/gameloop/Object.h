// Objects: the table of object kinds.
// TODO(issue 6): placeholder until objects exist.
#pragma once

// The object's name, "<undefined>" when there is no object of that index.
const char* Object_Name(int index);
