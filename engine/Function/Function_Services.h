// The platform services' built-ins: opening web addresses, the rating prompt, advertising slots,
// cloud saving and push notifications.
#pragma once

#include <cstdint>

// Opens an http or https address through the system; anything else is not opened. Answers 0
// whatever the system does.
int32_t Platform_OpenURL(const char* url);
// The opener Platform_OpenURL hands addresses to (tests install a recorder; null: the host's).
typedef bool (*UrlOpener)(const char* url);
void Platform_SetUrlOpener(UrlOpener opener);
// The rating prompt: a message box whose other button opens the address.
void Platform_RequestRating(const char* message, const char* yesText, const char* noText, const char* url);

// The families of the platform registrar, each in its place of the registration order.
void Services_RegisterCloudFunctions();
void Services_RegisterUrlFunctions();
void Services_RegisterAdsAndRatingFunctions();
// The push built-ins (their own registrar, after the Steam family).
void InitPushFunctions();

// Push notifications: the start option that enables them (nothing sets it on this host), the
// entry a platform side queues from any thread (nothing unless enabled before InitPushFunctions),
// and the delivery of the queued entries as asynchronous event 71 on the main thread.
void Push_SetEnabled(bool enabled);
void Push_QueueEvent(int32_t type, int32_t status, const char* text);
void Push_DispatchEvents();
// The queue of script calls a platform side hands to the main thread: a ds_queue of runs
// (script index, argument count n, n values); -1, the start value, is none. Platform_ProcessEvents
// runs every queued call with no self or other instance.
void Platform_SetCallbackQueue(int32_t queue);
void Platform_ProcessEvents();
