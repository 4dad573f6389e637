// The dialog service: the pending dialogs, the shown one and its answers, and the event maps.
#include "engine/IO/IO_Dialog.h"

#include "engine/Function/Function_Data_Structures/Ds_AsyncMap.h"
#include "engine/Platform/Platform_MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kDialogEvent = 63;

// Newest first; the shown dialog is the last.
DIALOG_REQ_CONTEXT* g_Pending = nullptr;
int32_t g_CurrentId = -1;
const DialogPresenter* g_Presenter = nullptr;

char* Copy(const char* text)
{
    return text ? String_Duplicate(text) : nullptr;
}

void Wipe(char* text)
{
    if (text)
        std::memset(text, 0, std::strlen(text));
}

DIALOG_REQ_CONTEXT* Oldest()
{
    DIALOG_REQ_CONTEXT* p = g_Pending;
    while (p && p->nextPending)
        p = p->nextPending;
    return p;
}

void RemovePending(DIALOG_REQ_CONTEXT* entry)
{
    for (DIALOG_REQ_CONTEXT** p = &g_Pending; *p; p = &(*p)->nextPending) {
        if (*p == entry) {
            *p = entry->nextPending;
            entry->nextPending = nullptr;
            return;
        }
    }
}

const char* Answer(const HTTP_REQ_CONTEXT* entry)
{
    return entry->data ? reinterpret_cast<const char*>(entry->data) : "";
}

int32_t Completion(HTTP_REQ_CONTEXT* base, void*, int32_t* mapIndex)
{
    auto* entry = static_cast<DIALOG_REQ_CONTEXT*>(base);
    const double id = entry->id, status = entry->status;
    switch (entry->kindOfDialog) {
    case kDialogGetString:
    case kDialogQuestion: {
        const char* text = Answer(entry);
        const DsMapTriple triples[] = {
            {"id", id, nullptr}, {"result", 0.0, text}, {"value", std::atof(text), nullptr}, {"status", status, nullptr}};
        *mapIndex = DsMap_CreateWithValues(4, triples);
        break;
    }
    case kDialogMessage: {
        const DsMapTriple triples[] = {{"id", id, nullptr}, {"status", status, nullptr}};
        *mapIndex = DsMap_CreateWithValues(2, triples);
        break;
    }
    case kDialogLogin: {
        // The user name is the first `received` bytes; the password follows the separator, when
        // the answer has one (a cancelled login has none).
        const char* text = Answer(entry);
        const size_t whole = entry->capacity > 0 ? size_t(entry->capacity) - 1 : 0;
        const size_t userLength = entry->received > 0 ? size_t(entry->received) : 0;
        std::string user(text, userLength < whole ? userLength : whole);
        const char* password = userLength < whole ? text + userLength + 1 : "";
        const DsMapTriple triples[] = {{"id", id, nullptr},
                                       {"username", 0.0, user.c_str()},
                                       {"password", 0.0, password},
                                       {"status", status, nullptr}};
        *mapIndex = DsMap_CreateWithValues(4, triples);
        std::memset(user.data(), 0, user.size());
        break;
    }
    default: *mapIndex = -1; break;
    }
    RemovePending(entry);
    InputQuery_ShowNext();
    return kDialogEvent;
}

int32_t Queue(const char* first, const char* second, const char* third, uint32_t kind)
{
    Async_Lock();
    auto* entry = new DIALOG_REQ_CONTEXT(first, second, third, kind);
    const bool wasEmpty = g_Pending == nullptr;
    entry->nextPending = g_Pending;
    g_Pending = entry;
    const int32_t id = entry->id;
    Async_Unlock();
    if (wasEmpty)
        InputQuery_ShowNext();
    return id;
}

void SetAnswer(HTTP_REQ_CONTEXT* entry, int32_t status, const char* text, int32_t received)
{
    if (entry->data)
        std::memset(entry->data, 0, size_t(entry->capacity));
    MEM_FREE(entry->data);
    const size_t n = std::strlen(text) + 1;
    entry->data = static_cast<uint8_t*>(MEM_ALLOC(n));
    std::memcpy(entry->data, text, n);
    entry->capacity = int32_t(n);
    entry->received = received;
    entry->status = status;
    entry->state = ASYNC_COMPLETE;
}

// The answer reaches the entry only while the shown dialog's id is known.
int32_t TakeCurrent()
{
    const int32_t id = g_CurrentId;
    g_CurrentId = -1;
    return id;
}

} // namespace

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(const char* first, const char* second, const char* third, uint32_t kind)
    : HTTP_REQ_CONTEXT(nullptr, 0, Completion, nullptr, nullptr, false)
{
    kindMark = 1;
    firstText = Copy(first);
    secondText = Copy(second);
    thirdText = Copy(third);
    kindOfDialog = kind;
}

DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT()
{
    Async_Lock();
    RemovePending(this);
    Async_Unlock();
    for (char* text : {firstText, secondText, thirdText}) {
        Wipe(text);
        MEM_FREE(text);
    }
    if (data)
        std::memset(data, 0, size_t(capacity));
}

void InputQuery_SetPresenter(const DialogPresenter* presenter)
{
    g_Presenter = presenter;
}

int32_t InputQuery_QueueGetString(const char* caption, const char* prompt, const char* defaultText)
{
    return Queue(caption, prompt, defaultText, kDialogGetString);
}

int32_t InputQuery_GetStringAsync(const char* caption, const char* prompt, const char* defaultText)
{
    return InputQuery_QueueGetString(caption, prompt, defaultText);
}

int32_t InputQuery_ShowQuestionAsync(const char* caption, const char* question)
{
    return Queue(caption, question, nullptr, kDialogQuestion);
}

int32_t InputQuery_ShowMessageAsync(const char* caption, const char* message)
{
    return Queue(caption, message, nullptr, kDialogMessage);
}

int32_t InputQuery_GetLoginAsync(const char* userName, const char* password)
{
    return Queue(userName, password, nullptr, kDialogLogin);
}

void InputQuery_ShowNext()
{
    DIALOG_REQ_CONTEXT* entry = Oldest();
    if (!entry)
        return;
    g_CurrentId = entry->id;
    if (g_Presenter && g_Presenter->show)
        g_Presenter->show(entry->id, entry->kindOfDialog, entry->firstText, entry->secondText, entry->thirdText);
}

void InputQuery_Complete(int32_t id, int32_t status, const char* text)
{
    Async_Lock();
    if (HTTP_REQ_CONTEXT* entry = Async_FindEntry(id))
        SetAnswer(entry, status, text ? text : "", int32_t(std::strlen(text ? text : "")) + 1);
    Async_Unlock();
}

void InputQuery_CompleteLogin(int32_t id, int32_t userNameLength, const char* text)
{
    Async_Lock();
    if (HTTP_REQ_CONTEXT* entry = Async_FindEntry(id)) {
        SetAnswer(entry, 0, text ? text : "", userNameLength);
        if (userNameLength > 0 && userNameLength < entry->capacity) {
            entry->data[userNameLength] = 0;
            entry->status = userNameLength + 1;
        }
    }
    Async_Unlock();
}

void InputQuery_AnswerText(const char* text)
{
    if (g_CurrentId >= 0)
        InputQuery_Complete(TakeCurrent(), 1, text);
}

void InputQuery_AnswerQuestion(bool yes)
{
    if (g_CurrentId >= 0)
        InputQuery_Complete(TakeCurrent(), yes ? 1 : 0, yes ? "1" : "0");
}

void InputQuery_AnswerMessage(int32_t)
{
    if (g_CurrentId >= 0)
        InputQuery_Complete(TakeCurrent(), 0, "OK");
}

void InputQuery_AnswerLogin(const char* userName, const char* password)
{
    std::string text = std::string(userName ? userName : "") + "#" + (password ? password : "");
    InputQuery_CompleteLogin(TakeCurrent(), int32_t(std::strlen(userName ? userName : "")), text.c_str());
    std::memset(text.data(), 0, text.size());
}

void InputQuery_CancelLogin()
{
    InputQuery_CompleteLogin(TakeCurrent(), 0, "");
}

int32_t InputQuery_CurrentId()
{
    return g_CurrentId;
}

int32_t InputQuery_PendingCount()
{
    int32_t n = 0;
    for (DIALOG_REQ_CONTEXT* p = g_Pending; p; p = p->nextPending)
        ++n;
    return n;
}

void InputQuery_Reset()
{
    g_Pending = nullptr;
    g_CurrentId = -1;
}
