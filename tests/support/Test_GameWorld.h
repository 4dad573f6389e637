// The base of the test worlds that load object types from a data file and run instances in a room:
// it installs a link record and a room, loads a file of objects through both loader passes, and
// stops the object modules in the reverse of their start-up order.
#pragma once

#include "tests/support/Test_Support.h"

#include "engine/Code/Code_CodeObject.h"
#include "engine/Code/Code_Error.h"
#include "engine/Code/Code_Link.h"
#include "engine/Object/Object_Event.h"
#include "engine/Object/Object_EventLists.h"
#include "engine/Object/Object_Instance.h"
#include "engine/Object/Object_Type.h"
#include "engine/Run/Run_Room.h"
#include "engine/Run/Run_RoomRequest.h"
#include "engine/Runner/Runner_Form.h"
#include "engine/Script/Script_Main.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Access.h"
#include "engine/Variable/Variable_BuiltIn.h"
#include "engine/Variable/Variable_Names.h"
#include "tools/datafile/DataFile_Writer.h"

#include <vector>

class GameWorldTest : public testing::Test {
protected:
    // The world's compiled code and a fresh current room.
    void StartWorld(uint32_t codeCount, VariableRef** variableRefs, CodeTableEntry* codeTable)
    {
        record = {};
        record.declaredVariableCount = 3;
        record.instanceVariableCount = 3;
        record.codeCount = codeCount;
        record.variableRefs = variableRefs;
        record.codeTable = codeTable;
        Code_Link_Set(&record);
        room = CGameRoom{};
        Run_CurrentRoom = &room;
        Run_RoomRequest = ROOM_REQUEST_NONE;
    }

    // Instances, object types, scripts, the data file and the code table, then the error state.
    void StopWorld()
    {
        Instance_FreeAll();
        Run_CurrentRoom = nullptr;
        room = CGameRoom{};
        Run_FreePendingLists();
        Object_FreeEventLists();
        Object_FreeAll();
        Variable_FreeGlobalObject();
        ScriptObject_FreeAll();
        Script_Free();
        DataFile_Release();
        Code_ClearTable();
        Code_Link_Set(nullptr);
        Code_Variable_Reset();
        Variable_BuiltIn_Free();
    }

    static void ResetErrorState()
    {
        Error_ClearAbort();
        Error_Location = {0, 0, -1, 0, -1, nullptr, false};
        Error_Services = {};
        g_ErrorOccurred = false;
        g_RuntimeErrorOccurred = false;
        g_ErrorProbe = false;
        Run_RoomRequest = ROOM_REQUEST_NONE;
        g_ErrorHeadless = false;
        Console_SetCaptureHook(nullptr);
        Test_SetThrowOnFatal(true);
        Test_ClearErrors();
    }

    // Both passes of the loader over a file of these objects.
    void LoadObjects(const std::vector<DFObject>& objects)
    {
        CDataFileWriter writer;
        writer.WriteGeneral(DFGeneral{});
        writer.WriteObjects(objects);
        writer.WriteStrings();
        bytes = writer.Finish();
        ASSERT_TRUE(Code_Load(bytes.data(), uint32_t(bytes.size())));
        ASSERT_TRUE(LoadGameData());
    }

    CodeLinkRecord record;
    CGameRoom room;
    std::vector<uint8_t> bytes;
};
