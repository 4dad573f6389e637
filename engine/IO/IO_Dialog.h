// The dialog service: message boxes, questions, text entry and logins that never block the game.
// Each request is an entry of the asynchronous event queue; one dialog is shown at a time, oldest
// first, and its answer arrives as other event 63 with an async_load map.
#pragma once

#include "engine/IO/IO_Async.h"

#include <cstdint>

enum DialogKind : uint32_t {
    kDialogGetString = 0,
    kDialogQuestion = 1,
    kDialogMessage = 2,
    kDialogLogin = 3,
};

struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    DIALOG_REQ_CONTEXT(const char* first, const char* second, const char* third, uint32_t kind);
    // The texts and the answer are wiped before they are freed (a login holds a password).
    ~DIALOG_REQ_CONTEXT() override;

    DIALOG_REQ_CONTEXT* nextPending = nullptr;
    char* firstText = nullptr;
    char* secondText = nullptr;
    char* thirdText = nullptr;
    uint32_t kindOfDialog = 0;
};

// What shows a dialog: the shell's panels and boxes, or a test's responder. `show` is called with
// the dialog's id and texts (valid until the dialog is answered) and answers through the
// InputQuery_Answer* calls below, at once or later.
struct DialogPresenter {
    void (*show)(int32_t id, uint32_t kind, const char* first, const char* second, const char* third);
};
void InputQuery_SetPresenter(const DialogPresenter* presenter);

// Queue a dialog; each answers its request id.
int32_t InputQuery_QueueGetString(const char* caption, const char* prompt, const char* defaultText);
int32_t InputQuery_GetStringAsync(const char* caption, const char* prompt, const char* defaultText);
int32_t InputQuery_ShowQuestionAsync(const char* caption, const char* question);
int32_t InputQuery_ShowMessageAsync(const char* caption, const char* message);
int32_t InputQuery_GetLoginAsync(const char* userName, const char* password);
// Shows the oldest pending dialog (nothing when none is pending).
void InputQuery_ShowNext();

// The queue entry of that id completes with the status and the text (copied).
void InputQuery_Complete(int32_t id, int32_t status, const char* text);
// A login's answer: "<user>#<password>" with the user name's length in bytes; 0 means cancelled.
void InputQuery_CompleteLogin(int32_t id, int32_t userNameLength, const char* text);

// The shown dialog's answers (nothing when no dialog waits for one).
void InputQuery_AnswerText(const char* text);
void InputQuery_AnswerQuestion(bool yes);
void InputQuery_AnswerMessage(int32_t button);
void InputQuery_AnswerLogin(const char* userName, const char* password);
void InputQuery_CancelLogin();
// The id of the dialog waiting for an answer, -1 when none.
int32_t InputQuery_CurrentId();
// Dialogs not yet delivered.
int32_t InputQuery_PendingCount();
// Forgets every pending dialog (the queue drops the entries themselves; engine end and tests).
void InputQuery_Reset();
