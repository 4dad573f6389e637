// RegExp objects over PCRE2 and the String methods that take a regular expression. The library
// runs without its UTF mode: patterns and subjects are bytes, and every position is a byte offset.
#include "engine/Javascript/Javascript_RegExp.h"

#include "engine/Code/Code_Arguments.h"
#include "engine/Code/Code_Error.h"
#include "engine/Javascript/Javascript_Array.h"
#include "engine/Javascript/Javascript_Call.h"
#include "engine/Javascript/Javascript_Convert.h"
#include "engine/Javascript/Javascript_Exception.h"
#include "engine/Javascript/Javascript_Helpers.h"
#include "engine/Javascript/Javascript_Object.h"
#include "engine/Object/Object_ScriptObject.h"
#include "engine/Support/Support_Console.h"
#include "engine/Variable/Variable_Names.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdio>
#include <cstring>
#include <vector>

CScriptObject* JS_RegExpPrototype = nullptr;

namespace {

// ---- the library adapter

// The script language's dialect: \u escapes, an empty class [] that never matches, and a back
// reference to an unset group that matches the empty text.
constexpr uint32_t kScriptDialect = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF;

// How many recorded matches a global replace rewrites; later ones are searched for but kept.
constexpr size_t kMaxRecordedMatches = 100;

pcre2_code* Regex_Compile(const char* pattern, bool ignoreCase, bool multiline, std::string* error)
{
    uint32_t options = kScriptDialect;
    if (ignoreCase)
        options |= PCRE2_CASELESS;
    if (multiline)
        options |= PCRE2_MULTILINE;
    int code = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, options,
                                         &code, &offset, nullptr);
    if (!compiled) {
        PCRE2_UCHAR text[256];
        pcre2_get_error_message(code, text, sizeof text);
        *error = reinterpret_cast<const char*>(text);
    }
    return compiled;
}

uint32_t Regex_CaptureCount(const pcre2_code* code)
{
    uint32_t count = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &count);
    return count;
}

// One search's outcome: rc is the number of entries (the whole match and the captures up to the
// highest one that took part), -1 for no match, another negative number for a library error.
class RegexMatch {
public:
    explicit RegexMatch(const pcre2_code* code)
        : m_data(code ? pcre2_match_data_create_from_pattern(code, nullptr) : pcre2_match_data_create(1, nullptr))
    {
    }
    ~RegexMatch() { pcre2_match_data_free(m_data); }
    RegexMatch(const RegexMatch&) = delete;
    RegexMatch& operator=(const RegexMatch&) = delete;

    int Search(const pcre2_code* code, const std::string& subject, size_t start)
    {
        m_subject = &subject;
        m_rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start, 0, m_data,
                           nullptr);
        // The vector holds every group of the pattern, so it is never too small (rc 0).
        return m_rc;
    }
    int Entries() const { return m_rc > 0 ? m_rc : 0; }
    size_t Start(int j = 0) const { return pcre2_get_ovector_pointer(m_data)[2 * j]; }
    size_t End(int j = 0) const { return pcre2_get_ovector_pointer(m_data)[2 * j + 1]; }
    // Entry j's text: false at or above the entry count; a group below it that took no part gives
    // the empty text.
    bool Text(int j, std::string* text) const
    {
        if (j < 0 || j >= Entries())
            return false;
        const size_t from = Start(j), to = End(j);
        if (from == PCRE2_UNSET || to < from)
            text->clear();
        else
            text->assign(*m_subject, from, to - from);
        return true;
    }

private:
    pcre2_match_data* m_data;
    const std::string* m_subject = nullptr;
    int m_rc = PCRE2_ERROR_NOMATCH;
};

// The debug console's line for a search error; search spells the last one differently.
void ReportSearchError(int rc, bool searchSpelling)
{
    const char* text = searchSpelling ? "unknown error" : "unkown error";
    switch (rc) {
    case PCRE2_ERROR_NOMEMORY:
        text = "PCRE_ERROR_NOMEMORY error";
        break;
    case PCRE2_ERROR_INTERNAL:
        text = "PCRE_ERROR_UNKNOWN_NODE error";
        break;
    case PCRE2_ERROR_BADMAGIC:
        text = "PCRE_ERROR_BADMAGIC error";
        break;
    case PCRE2_ERROR_BADOPTION:
        text = "PCRE_ERROR_BADOPTION error";
        break;
    case PCRE2_ERROR_NULL:
        text = "PCRE_ERROR_NULL error";
        break;
    default:
        break;
    }
    DebugOutput("%s\n", text);
}

// The first match starting at or after start: its rc, -1 when there is none or a library error
// ended the search (reported on the debug console). A search from start finds every match at a
// later position too, so no match from start means none after it either.
int SearchFrom(const pcre2_code* code, RegexMatch& match, const std::string& subject, size_t start,
               bool searchSpelling = false)
{
    if (!code || start > subject.size())
        return PCRE2_ERROR_NOMATCH;
    const int rc = match.Search(code, subject, start);
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH) {
        ReportSearchError(rc, searchSpelling);
        return PCRE2_ERROR_NOMATCH;
    }
    return rc;
}

// ---- values

bool IsRegExp(const CScriptObject* object)
{
    return object && object->className && std::strcmp(object->className, "RegExp") == 0;
}

const pcre2_code* CodeOf(const CScriptObject* regexp)
{
    return static_cast<const pcre2_code*>(regexp->regexCode);
}

// JS_ToString of a value into text: JS_OK, or the failing code (nothing thrown).
int TextOf(const DynValue& value, std::string* text)
{
    DynValue out = JS_UnsetValue();
    int code = JS_ToString(&out, &value);
    if (code == JS_OK && out.Kind() == KIND_STRING)
        *text = out.str && out.str->text ? out.str->text : "";
    else if (code == JS_OK)
        code = JS_FAILED;
    out.Destroy();
    return code;
}

// The text of a value; false with a TypeError thrown (unless one is on its way already).
bool TextOrThrow(const DynValue& value, std::string* text, const char* message)
{
    const int code = TextOf(value, text);
    if (code == JS_OK)
        return true;
    if (code != JS_PROPAGATING)
        JS_ThrowTypeError(message);
    return false;
}

DynValue Argument(int32_t argc, const DynValue* args, int32_t n)
{
    return n < argc ? args[n] : DynValue_Undefined();
}

// A bool property read through the chain; absent counts as false (RegExp.prototype has none).
bool Flag(CScriptObject* regexp, const char* name)
{
    DynValue v;
    JS_Get(regexp, &v, name);
    return v.Kind() != KIND_UNSET && QVGB(&v, 0);
}

int32_t LastIndex(CScriptObject* regexp)
{
    DynValue v;
    JS_Get(regexp, &v, "lastIndex");
    return v.Kind() == KIND_UNSET ? 0 : QVGI32(&v, 0);
}

void PutLastIndex(CScriptObject* regexp, double index, bool throwOnReject)
{
    const DynValue v = DynValue_Real(index);
    JS_Put(regexp, &v, "lastIndex", throwOnReject);
}

std::string Source(CScriptObject* regexp)
{
    DynValue v;
    JS_Get(regexp, &v, "source");
    return v.Kind() == KIND_STRING && v.str && v.str->text ? v.str->text : "";
}

std::string FlagLetters(CScriptObject* regexp)
{
    std::string letters;
    if (Flag(regexp, "global"))
        letters += 'g';
    if (Flag(regexp, "ignoreCase"))
        letters += 'i';
    if (Flag(regexp, "multiline"))
        letters += 'm';
    return letters;
}

void SetText(DynValue* result, const std::string& text)
{
    Value_SetString(*result, text.c_str());
}

// Appends a text to an Array's store.
void AppendText(CScriptObject* store, const std::string& text)
{
    DynValue v = DynValue_Undefined();
    Value_MakeString(v, text.c_str());
    JS_ArraySetElement(store, uint32_t(store->slotCount), &v);
    v.Destroy();
}

// ---- construction

// result becomes a new RegExp object of the pattern and flags (each undefined when missing);
// false with an error thrown, result untouched.
bool Build(DynValue* result, const DynValue& pattern, const DynValue& flags)
{
    std::string source, letters;
    if (pattern.Kind() == KIND_OBJECT && IsRegExp(pattern.obj)) {
        if (flags.Kind() != KIND_UNDEFINED && flags.Kind() != KIND_UNSET) {
            JS_ThrowTypeError("flags is not undefined at RegExp construction");
            return false;
        }
        source = Source(pattern.obj);
        letters = FlagLetters(pattern.obj);
    } else {
        if (pattern.Kind() != KIND_UNDEFINED && pattern.Kind() != KIND_UNSET &&
            !TextOrThrow(pattern, &source, "Could not convert pattern argument to a string in new RegExp"))
            return false;
        if (flags.Kind() != KIND_UNDEFINED && flags.Kind() != KIND_UNSET &&
            !TextOrThrow(flags, &letters, "Could not convert flags argument to a string in new RegExp"))
            return false;
    }
    bool global = false, ignoreCase = false, multiline = false;
    for (char c : letters) {
        bool* seen = c == 'g' ? &global : c == 'i' ? &ignoreCase : c == 'm' ? &multiline : nullptr;
        if (!seen || *seen) {
            JS_ThrowSyntaxError("malformed flags in RegExp");
            return false;
        }
        *seen = true;
    }
    std::string error;
    pcre2_code* code = Regex_Compile(source.c_str(), ignoreCase, multiline, &error);
    if (!code) {
        JS_ThrowSyntaxError(error.c_str());
        return false;
    }
    ScriptObject_FreeRegexHook = JS_RegExpFreeCode;
    CScriptObject* regexp = JS_NewOrdinaryObject("RegExp", JS_RegExpPrototype);
    regexp->regexCode = code;
    regexp->AddPropertyString("source", source.c_str(), 0);
    regexp->AddPropertyBool("global", global, 0);
    regexp->AddPropertyBool("ignoreCase", ignoreCase, 0);
    regexp->AddPropertyBool("multiline", multiline, 0);
    regexp->AddPropertyReal("lastIndex", 0, PROP_WRITABLE);
    result->Destroy();
    *result = JS_ObjectValue(regexp);
    return true;
}

// The RegExp a String method works with: its argument when that is one, else a new one of it.
CScriptObject* RegExpArgument(int32_t argc, const DynValue* args, DynValue* made)
{
    const DynValue first = Argument(argc, args, 0);
    if (first.Kind() == KIND_OBJECT && IsRegExp(first.obj))
        return first.obj;
    return Build(made, first, DynValue_Undefined()) ? made->obj : nullptr;
}

// this of a RegExp method: null with TypeError "NoMessage" thrown when it is not one.
CScriptObject* ThisRegExp(CGameInstance* self)
{
    CScriptObject* object = JS_AsObject(self);
    if (IsRegExp(object))
        return object;
    JS_ThrowTypeError("NoMessage");
    return nullptr;
}

// The text of this of a String method; false with TypeError "NoMessage" thrown.
bool ThisText(CGameInstance* self, std::string* text)
{
    const DynValue value = self ? JS_ObjectValue(JS_AsObject(self)) : DynValue_Undefined();
    return TextOrThrow(value, text, "NoMessage");
}

// ---- exec

void Exec(DynValue* result, CScriptObject* regexp, const std::string& subject)
{
    const pcre2_code* code = CodeOf(regexp);
    int64_t i = Flag(regexp, "global") ? LastIndex(regexp) : 0;
    if (code && i >= 0 && uint64_t(i) <= subject.size()) {
        RegexMatch match(code);
        if (SearchFrom(code, match, subject, size_t(i)) >= 0) {
            PutLastIndex(regexp, double(match.End()), true);
            result->Destroy();
            *result = DynValue_Undefined();
            JS_ArrayCreate(result, 0);
            CScriptObject* array = result->obj;
            DynValue index = DynValue_Real(double(match.Start()));
            index.flags = PROP_ALL;
            JS_ArrayDefineOwnProperty(array, "index", &index, false);
            DynValue input = DynValue_Undefined();
            Value_MakeString(input, subject.c_str());
            input.flags = PROP_ALL;
            JS_ArrayDefineOwnProperty(array, "input", &input, false);
            input.Destroy();
            const uint32_t captures = Regex_CaptureCount(code);
            const DynValue length = DynValue_Real(double(captures) + 1);
            JS_Put(array, &length, "length", false);
            CScriptObject* store = JS_ElementStore(array);
            for (uint32_t j = 0; j <= captures; ++j) {
                std::string text;
                DynValue element = DynValue_Undefined();
                if (match.Text(int(j), &text))
                    Value_MakeString(element, text.c_str());
                JS_ArraySetElement(store, j, &element);
                element.Destroy();
            }
            return;
        }
    }
    PutLastIndex(regexp, 0, false);
    result->Destroy();
    *result = DynValue_Undefined();
    result->kind = KIND_NULL;
}

// ---- replace

struct RecordedMatch {
    size_t start;
    size_t end;
    std::vector<std::string> texts;   // the whole match, then the captures up to the last reported
};

void Record(const RegexMatch& match, std::vector<RecordedMatch>* matches)
{
    RecordedMatch m{match.Start(), match.End(), {}};
    m.texts.resize(size_t(match.Entries()));
    for (int j = 0; j < match.Entries(); ++j)
        match.Text(j, &m.texts[size_t(j)]);
    matches->push_back(std::move(m));
}

// JS_RegExpMatchFrom: the first match at or after start, "lastIndex" following it; -1 (and
// "lastIndex" 0) when there is none.
int64_t MatchFrom(CScriptObject* regexp, RegexMatch& match, const std::string& subject, size_t start)
{
    if (SearchFrom(CodeOf(regexp), match, subject, start) >= 0) {
        PutLastIndex(regexp, double(match.End()), true);
        return int64_t(match.End());
    }
    PutLastIndex(regexp, 0, false);
    return -1;
}

// A template's expansion for one match: $$, $&, $', $` and entry numbers of one or two digits.
void ExpandTemplate(std::string* out, const std::string& pattern, const RecordedMatch& m, const std::string& subject,
                    size_t from)
{
    const size_t entries = m.texts.size();
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '$' || i + 1 == pattern.size()) {
            *out += c;
            continue;
        }
        const char next = pattern[++i];
        if (next == '$') {
            *out += '$';
        } else if (next == '&') {
            *out += m.texts[0];
        } else if (next == '\'') {
            out->append(subject, m.end, std::string::npos);
        } else if (next == '`') {
            out->append(subject, from, m.start - from);
        } else if (next >= '0' && next <= '9') {
            size_t n = size_t(next - '0');
            if (entries >= 10 && i + 1 < pattern.size() && pattern[i + 1] >= '0' && pattern[i + 1] <= '9')
                n = n * 10 + size_t(pattern[++i] - '0');
            if (n < entries)
                *out += m.texts[n];
        } else {
            *out += '$';
            *out += next;
        }
    }
}

// JS_ReplaceExpand: the subject with every recorded match replaced; false when the function
// form's call left an exception on its way.
bool ReplaceExpand(std::string* out, bool functionForm, const DynValue& replaceValue, const std::string& pattern,
                   const std::string& subject, size_t from, const std::vector<RecordedMatch>& matches)
{
    size_t at = from;
    for (const RecordedMatch& m : matches) {
        out->append(subject, at, m.start - at);
        if (functionForm) {
            std::vector<DynValue> args(m.texts.size() + 2, DynValue_Undefined());
            for (size_t j = 0; j < m.texts.size(); ++j)
                Value_MakeString(args[j], m.texts[j].c_str());
            args[m.texts.size()] = DynValue_Real(double(m.start));
            Value_MakeString(args[m.texts.size() + 1], subject.c_str());
            DynValue called = DynValue_Undefined();
            const int code = JS_CallFunction(Variable_GlobalObject, &called, replaceValue.obj, int32_t(args.size()),
                                             args.data());
            for (DynValue& a : args)
                a.Destroy();
            std::string text;
            if (code == JS_OK)
                TextOf(called, &text);
            called.Destroy();
            if (code == JS_PROPAGATING)
                return false;
            *out += text;
        } else {
            ExpandTemplate(out, pattern, m, subject, from);
        }
        at = m.end;
    }
    out->append(subject, at, std::string::npos);
    return true;
}

} // namespace

bool JS_IsRegExpObject(const DynValue& value)
{
    return value.Kind() == KIND_OBJECT && IsRegExp(value.obj);
}

void JS_RegExpFreeCode(void* code, void*)
{
    pcre2_code_free(static_cast<pcre2_code*>(code));
}

void JS_RegExpConstruct(DynValue* result, CGameInstance*, CGameInstance*, int32_t argc, DynValue* args)
{
    Build(result, Argument(argc, args, 0), Argument(argc, args, 1));
}

void JS_RegExpCall(DynValue* result, CGameInstance* self, CGameInstance* other, int32_t argc, DynValue* args)
{
    JS_RegExpConstruct(result, self, other, argc, args);
}

void JS_RegExpExec(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* regexp = ThisRegExp(self);
    std::string subject;
    if (!regexp ||
        !TextOrThrow(Argument(argc, args, 0), &subject, "Could not convert pattern argument to a string in new RegExp"))
        return;
    Exec(result, regexp, subject);
}

void JS_RegExpTest(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    CScriptObject* regexp = ThisRegExp(self);
    std::string subject;
    if (!regexp ||
        !TextOrThrow(Argument(argc, args, 0), &subject, "Could not convert pattern argument to a string in new RegExp"))
        return;
    bool found = false;
    if (const pcre2_code* code = CodeOf(regexp)) {
        const int64_t i = Flag(regexp, "global") ? LastIndex(regexp) : 0;
        RegexMatch match(code);
        found = i >= 0 && SearchFrom(code, match, subject, size_t(i)) >= 0;
    }
    result->Destroy();
    *result = DynValue_Bool(found);
}

void JS_RegExpToString(DynValue* result, CGameInstance* self, CGameInstance*, int32_t, DynValue*)
{
    CScriptObject* regexp = ThisRegExp(self);
    if (!regexp)
        return;
    SetText(result, "/" + Source(regexp) + "/" + FlagLetters(regexp));
}

void JS_StringMatch(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string subject;
    if (!ThisText(self, &subject))
        return;
    DynValue made = DynValue_Undefined();
    CScriptObject* regexp = RegExpArgument(argc, args, &made);
    if (!regexp)
        return;
    if (!Flag(regexp, "global")) {
        Exec(result, regexp, subject);
        return;
    }
    PutLastIndex(regexp, 0, false);
    DynValue found = DynValue_Undefined();
    Exec(&found, regexp, subject);
    if (found.Kind() == KIND_NULL) {
        result->Destroy();
        *result = found;
        return;
    }
    DynValue all = DynValue_Undefined();
    JS_ArrayCreate(&all, 0);
    CScriptObject* store = JS_ElementStore(all.obj);
    int32_t previous = 0;
    while (found.Kind() == KIND_OBJECT) {
        DynValue at;
        JS_Get(regexp, &at, "lastIndex");
        const int32_t thisIndex = DynValue_ToInt32(at);
        if (thisIndex == previous) {
            // An empty match: step over it, or the next search finds it again.
            PutLastIndex(regexp, double(thisIndex) + 1, false);
            previous = thisIndex + 1;
        } else {
            previous = thisIndex;
        }
        DynValue first = DynValue_Undefined();
        const DynValue zero = DynValue_Real(0);
        JS_GetIndexed(&found, &zero, &first);
        JS_ArraySetElement(store, uint32_t(store->slotCount), &first);
        first.Destroy();
        Exec(&found, regexp, subject);
    }
    result->Destroy();
    *result = all;
}

void JS_StringSearch(DynValue* result, CGameInstance* self, CGameInstance*, int32_t argc, DynValue* args)
{
    std::string subject;
    if (!ThisText(self, &subject))
        return;
    DynValue made = DynValue_Undefined();
    CScriptObject* regexp = RegExpArgument(argc, args, &made);
    double at = -1;
    if (regexp && CodeOf(regexp)) {
        RegexMatch match(CodeOf(regexp));
        if (SearchFrom(CodeOf(regexp), match, subject, 0, true) >= 0)
            at = double(match.Start());
    }
    result->Destroy();
    *result = DynValue_Real(at);
}

void JS_RegExpReplace(DynValue* result, CScriptObject* regexp, const std::string& subject, const DynValue& replaceValue)
{
    const bool global = Flag(regexp, "global");
    const bool functionForm = JS_IsCallable(replaceValue);
    std::string pattern;
    if (!functionForm && !TextOrThrow(replaceValue, &pattern, "NoMessage"))
        return;
    std::vector<RecordedMatch> matches;
    const pcre2_code* code = CodeOf(regexp);
    if (code) {
        RegexMatch match(code);
        if (global) {
            PutLastIndex(regexp, 0, false);
            size_t start = 0;
            for (;;) {
                const int64_t end = MatchFrom(regexp, match, subject, start);
                if (end < 0)
                    break;
                if (matches.size() < kMaxRecordedMatches)
                    Record(match, &matches);
                start = size_t(end) == start ? size_t(end) + 1 : size_t(end);
            }
        } else if (MatchFrom(regexp, match, subject, 0) >= 0) {
            Record(match, &matches);
        }
    }
    std::string out;
    if (!ReplaceExpand(&out, functionForm, replaceValue, pattern, subject, 0, matches))
        return;
    SetText(result, out);
}

void JS_RegExpSplit(CScriptObject* array, CScriptObject* regexp, const std::string& subject, double limit)
{
    CScriptObject* store = JS_ElementStore(array);
    const pcre2_code* code = CodeOf(regexp);
    if (!store)
        return;
    RegexMatch match(code);
    const size_t s = subject.size();
    if (s == 0) {
        if (SearchFrom(code, match, subject, 0) < 0)
            AppendText(store, subject);
        return;
    }
    size_t p = 0, q = 0;
    // A match that starts at the end of the text separates nothing: the last piece follows below.
    while (SearchFrom(code, match, subject, q) >= 0 && match.Start() < s) {
        const size_t e = match.End();
        if (e == p) {
            ++q;
            continue;
        }
        AppendText(store, subject.substr(p, match.Start() - p));
        if (store->slotCount >= limit)
            return;
        for (int j = 1; j < match.Entries(); ++j) {
            std::string text;
            match.Text(j, &text);
            AppendText(store, text);
            if (store->slotCount >= limit)
                return;
        }
        p = q = e;
        if (e == s)
            break;
    }
    AppendText(store, subject.substr(p));
}
