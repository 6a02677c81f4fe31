// Helpers of the frame-row, export and save tests: built-in calls from the test, frames set up
// directly (a frame instance with its own list of shape records, the controller's list), and
// the messages show_message prints where no window system shows a box.
#pragma once

#include "EditorInput.h"

#include "ProjectAssets.h"
#include "QSLCode.h"
#include "ShapeRecord.h"

#include "gameloop/Command.h"

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

// Standard error sent to a temporary file while it lives; what has been written so far can be
// read at any moment (show_message writes there where no window system shows a box).
class StderrTap {
public:
    StderrTap() : m_file(tmpfile()), m_saved(dup(2))
    {
        fflush(stderr);
        dup2(fileno(m_file), 2);
    }
    ~StderrTap()
    {
        fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        fclose(m_file);
    }
    StderrTap(const StderrTap&) = delete;
    StderrTap& operator=(const StderrTap&) = delete;
    std::string Text() const
    {
        fflush(stderr);
        std::string text;
        char buffer[4096];
        for (ssize_t n, at = 0; (n = pread(fileno(m_file), buffer, sizeof buffer, at)) > 0; at += n)
            text.append(buffer, (size_t)n);
        return text;
    }

private:
    FILE* m_file;
    int m_saved;
};

// The messages in what show_message printed, one line each: where no window system shows a box
// each goes to standard error behind the program's name and ": ".
inline std::string Messages(const std::string& printed)
{
    std::string out;
    size_t at = 0;
    for (size_t end; (end = printed.find('\n', at)) != std::string::npos; at = end + 1) {
        const size_t colon = printed.find(": ", at);
        if (colon < end)
            out += printed.substr(colon + 2, end + 1 - (colon + 2));
    }
    return out;
}
// The messages show_message showed while f ran.
inline std::string Shown(const std::function<void()>& f)
{
    StderrTap tap;
    f();
    return Messages(tap.Text());
}

class EditorFrameRow : public EditorInput {
protected:
    static KZRValue Id(const CInstance* inst) { return KZRValue((double)inst->i_id); }
    static CInstance* First(int object)
    {
        return Instance_Find((int)QSL_Real(Call(g_FUNC_instance_find, (double)object, 0.0)));
    }

    // A new list holding the values.
    static KZRValue List(const std::vector<KZRValue>& values)
    {
        const KZRValue list = Call(g_FUNC_ds_list_create);
        for (const KZRValue& v : values)
            Call(g_FUNC_ds_list_add, list, v);
        return list;
    }
    static std::vector<int> ListInts(const KZRValue& list)
    {
        std::vector<int> out;
        const int n = (int)QSL_Real(Call(g_FUNC_ds_list_size, list));
        for (int i = 0; i < n; ++i)
            out.push_back((int)QSL_Real(Call(g_FUNC_ds_list_find_value, list, (double)i)));
        return out;
    }
    static KZRValue Frames() { return QSL_Get(Asset::con_Frames, slot_frames); }

    // A shape record: the eleven keys at their defaults, with the given values instead.
    static KZRValue Record(const std::map<std::string, double>& values)
    {
        const KZRValue map = Call(g_FUNC_ds_map_create);
        for (const SShapeRecordKey& k : g_ShapeRecordKeys) {
            const auto it = values.find(k.key);
            Call(g_FUNC_ds_map_add, map, k.key, it == values.end() ? k.defaultValue : it->second);
        }
        return map;
    }
    static double Value(const KZRValue& map, const char* key)
    {
        return QSL_Real(Call(g_FUNC_ds_map_find_value, map, key));
    }
    // A frame instance at (x, y) holding the records, made as its creator makes it; the
    // controller's list gets it appended.
    static CInstance* Frame(float x, float y, bool active, const std::vector<KZRValue>& records = {})
    {
        CInstance* frame = Command_Create_Depth(Asset::obj_Frame, x, y, 0);
        EXPECT_NE(frame, nullptr);
        QSL_Self(frame, slot_object_list) = List(records);
        QSL_Self(frame, slot_active) = QSL_Flag(active);
        Call(g_FUNC_ds_list_add, Frames(), Id(frame));
        return frame;
    }
};
