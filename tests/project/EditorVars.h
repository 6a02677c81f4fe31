// Reading and writing the editor's project variables from tests, and calling its built-in
// functions as compiled code does (no calling instance).
#pragma once

#include "QSLCode.h"

// NOTE: in the unit's own namespace, as QSL_Call is.
namespace {

// A number held by a project variable of an instance, or of the first instance an id or an
// object index names.
inline double Var(const CInstance* inst, int slot) { return QSL_Real(QSL_Self(const_cast<CInstance*>(inst), slot)); }
inline double Var(int target, int slot) { return QSL_Real(QSL_Get(target, slot)); }
inline void SetVar(CInstance* inst, int slot, double value) { QSL_Self(inst, slot) = KZRValue(value); }
inline void SetVar(int target, int slot, double value) { QSL_Set(target, slot, KZRValue(value)); }

// Built-in function f with the arguments.
template <class... Args>
KZRValue Call(const SKZFunc& f, const Args&... args)
{
    return QSL_Call(nullptr, nullptr, f, args...);
}

} // namespace
