// Built-in calls with the data structures and the asynchronous event queue running, and a
// performer that records every event the queue dispatches with the contents of its map.
#pragma once

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Function/Function_Data_Structures/Ds_Common.h"
#include "engine/Function/Function_Data_Structures/Ds_Map.h"
#include "engine/Function/Function_Data_Structures/Ds_Table.h"
#include "engine/IO/IO_Async.h"
#include "tests/Buffer/Buffer_Harness.h"

#include <functional>
#include <map>

struct Delivery {
    int32_t event;
    int32_t map;                               // async_load during the event
    std::map<std::string, std::string> values; // the map's entries as text
};

class AsyncHarness : public BufferHarness {
protected:
    void SetUp() override
    {
        BufferHarness::SetUp();
        Ds_Init();
        Async_Init();
        s_Deliveries.clear();
        s_OnEvent = nullptr;
        Async_SetEventPerformer(Record);
    }
    void TearDown() override
    {
        Async_SetEventPerformer(nullptr);
        Async_Free();
        Ds_Free();
        BufferHarness::TearDown();
    }

    static std::string Text(const DynValue& value)
    {
        if (value.Kind() == KIND_STRING)
            return value.str && value.str->text ? value.str->text : "";
        char text[64];
        snprintf(text, sizeof text, "%g", DynValue_ToReal(value));
        return text;
    }

    static void Record(int32_t event)
    {
        Delivery delivery{event, g_AsyncLoad, {}};
        if (CDsMap* map = DsMap_GetMap(g_AsyncLoad))
            map->ForEach([&](const DsMapEntry& entry) { delivery.values[Text(entry.key)] = Text(entry.value); });
        s_Deliveries.push_back(delivery);
        if (s_OnEvent)
            s_OnEvent(event);
    }

    static std::vector<Delivery> Pass()
    {
        s_Deliveries.clear();
        Async_Pass();
        return s_Deliveries;
    }

    static inline std::vector<Delivery> s_Deliveries;
    // Runs inside a delivery, as a game's event handler would.
    static inline std::function<void(int32_t)> s_OnEvent;
};
