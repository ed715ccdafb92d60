// Private-profile files: sections of key=value lines, kept as hashed lists in first-appearance
// order. Saving quotes names and values whose edges the reader would otherwise trim, so that
// save -> load -> save keeps every section, key and value.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "kstdlib/TextCopy.h"
#include "kstdlib/kfile.h"
#include "kstdlib/kprofile.h"
#include "kstdlib/kstring.h"

namespace {

// Lines are read in pieces of at most 1022 characters.
constexpr int kLinePiece = 1023;

void CopyText(char (&dst)[K_PROFILE_TEXT], const char* src) {
    ktext::CopyTruncated(dst, sizeof(dst), src, strlen(src));
}

// Names are compared (and hashed) as stored, that is cut to 259 characters.
void StoredName(char (&dst)[K_PROFILE_TEXT], const char* name) {
    CopyText(dst, name);
}

KProfileSection* FindSection(const KPrivateProfile* profile, const char* name) {
    char stored[K_PROFILE_TEXT];
    StoredName(stored, name);
    KProfileSection* section = profile->sectionBuckets[K_Hash(stored, K_PROFILE_SECTION_BUCKETS)];
    for (; section; section = section->nextInBucket)
        if (ktext::EqualNoCase(section->name, stored)) return section;
    return nullptr;
}

KProfileKey* FindKey(const KProfileSection* section, const char* name) {
    char stored[K_PROFILE_TEXT];
    StoredName(stored, name);
    KProfileKey* key = section->keyBuckets[K_Hash(stored, K_PROFILE_KEY_BUCKETS)];
    for (; key; key = key->nextInBucket)
        if (ktext::EqualNoCase(key->name, stored)) return key;
    return nullptr;
}

// Finds the section or appends a new one; null when it cannot be allocated.
KProfileSection* LookupSection(KPrivateProfile* profile, const char* name) {
    if (KProfileSection* found = FindSection(profile, name)) return found;
    auto* section = static_cast<KProfileSection*>(calloc(1, sizeof(KProfileSection)));
    if (!section) {
        perror("LookupSection::malloc");
        return nullptr;
    }
    CopyText(section->name, name);
    KProfileSection*& bucket = profile->sectionBuckets[K_Hash(section->name, K_PROFILE_SECTION_BUCKETS)];
    section->nextInBucket = bucket;
    bucket = section;
    KProfileSection** tail = &profile->firstSection;
    while (*tail)
        tail = &(*tail)->nextSection;
    *tail = section;
    return section;
}

void SetValue(KProfileKey* key, const char* value) {
    CopyText(key->value, value);
    key->intValue = K_Atoi(key->value);
}

// Appends a new key to the section; null when it cannot be allocated.
KProfileKey* AllocVariable(KProfileSection* section, const char* name, const char* value) {
    auto* key = static_cast<KProfileKey*>(calloc(1, sizeof(KProfileKey)));
    if (!key) {
        perror("AllocVariable::malloc");
        return nullptr;
    }
    CopyText(key->name, name);
    SetValue(key, value);
    KProfileKey*& bucket = section->keyBuckets[K_Hash(key->name, K_PROFILE_KEY_BUCKETS)];
    key->nextInBucket = bucket;
    bucket = key;
    KProfileKey** tail = &section->firstKey;
    while (*tail)
        tail = &(*tail)->nextKey;
    *tail = key;
    return key;
}

char* SkipBlanks(char* text) {
    while (ktext::IsBlank(*text))
        ++text;
    return text;
}

// Trims trailing blanks, then removes one '"' at the start and, independently, one at the end.
char* TrimAndUnquote(char* text) {
    size_t len = strlen(text);
    while (len > 0 && ktext::IsBlank(text[len - 1]))
        text[--len] = '\0';
    if (text[0] == '"') {
        ++text;
        --len;
    }
    if (len > 0 && text[len - 1] == '"') text[len - 1] = '\0';
    return text;
}

bool IsBlankLine(const char* line) {
    for (; *line; ++line)
        if (!ktext::IsBlank(*line)) return false;
    return true;
}

// The section name of a "[name]" line. Without a ']' the rest of the line, minus its line end
// (kept, the name would save as a broken header followed by a bogus key).
const char* SectionName(char* line) {
    char* name = line + 1;
    if (char* close = strchr(name, ']')) {
        *close = '\0';
    } else {
        size_t len = strlen(name);
        while (len > 0 && (name[len - 1] == '\n' || name[len - 1] == '\r'))
            name[--len] = '\0';
    }
    return name;
}

// Returns false when loading must stop (a section could not be allocated).
bool ReadLine(KPrivateProfile* profile, KProfileSection** current, char* line) {
    if (line[0] == ';' || line[0] == '#' || IsBlankLine(line)) return true;
    if (line[0] == '[') {
        *current = LookupSection(profile, SectionName(line));
        return *current != nullptr;
    }
    char* name = SkipBlanks(line);
    char* value = strchr(name, '=');
    if (value) {
        *value = '\0';
        value = SkipBlanks(value + 1);
    } else {
        value = name + strlen(name);
    }
    name = TrimAndUnquote(name);
    value = TrimAndUnquote(value);
    if (!*name) return true;
    if (!*current) {
        *current = LookupSection(profile, "Default");
        if (!*current) return false;
    }
    // A repeated key keeps its first value.
    if (!FindKey(*current, name)) AllocVariable(*current, name, value);
    return true;
}

// Text the reader would change at its edges is written between double quotes.
bool EdgeNeedsQuotes(const char* text) {
    const size_t len = strlen(text);
    return len > 0 && (ktext::IsBlank(text[0]) || text[0] == '"' || ktext::IsBlank(text[len - 1]) ||
                       text[len - 1] == '"');
}

bool KeyNeedsQuotes(const char* name) {
    return name[0] == ';' || name[0] == '#' || name[0] == '[' || EdgeNeedsQuotes(name);
}

// Names and values the file format cannot carry: refused, so that every stored entry round-trips.
bool Storable(const char* section, const char* key, const char* value) {
    return !strpbrk(section, "]\n") && *key && !strpbrk(key, "=\n") && !strchr(value, '\n');
}

// The key of a section, or null when the profile, section or key is missing.
const KProfileKey* FindEntry(const KPrivateProfile* profile, const char* section, const char* key) {
    const KProfileSection* owner = (profile && section) ? FindSection(profile, section) : nullptr;
    return (owner && key) ? FindKey(owner, key) : nullptr;
}

// Reads the file's lines into the profile; false, errno the reason, when a read fails. A read error
// is no end of the file: a profile cut there would save without every key after it.
bool ReadLines(KPrivateProfile* profile, FILE* file) {
    KProfileSection* current = nullptr;
    char line[kLinePiece];
    errno = 0;
    while (fgets(line, sizeof(line), file))
        if (!ReadLine(profile, &current, line)) break;
    if (!ferror(file)) return true;
    if (!errno) errno = EIO;
    return false;
}

bool WriteProfile(const KPrivateProfile* profile, FILE* file) {
    for (const KProfileSection* section = profile->firstSection; section; section = section->nextSection) {
        fprintf(file, "[%s]\n", section->name);
        for (const KProfileKey* key = section->firstKey; key; key = key->nextKey) {
            const char* keyQuote = KeyNeedsQuotes(key->name) ? "\"" : "";
            const char* valueQuote = EdgeNeedsQuotes(key->value) ? "\"" : "";
            fprintf(file, "%s%s%s=%s%s%s\n", keyQuote, key->name, keyQuote, valueQuote, key->value,
                    valueQuote);
        }
        fputs("\n", file);
    }
    return !ferror(file);
}

} // namespace

KPrivateProfile* K_LoadPrivateProfile(const char* fileName) {
    // Only a regular file is read: a pipe would wait for a writer, a device may never end.
    int error = EINVAL;
    const int fd = fileName ? K_OpenFileForReading(fileName, &error) : -1;
    FILE* file = fd >= 0 ? fdopen(fd, "r") : nullptr;
    if (!file) {
        if (fd >= 0) {
            error = errno;
            close(fd);
        }
        errno = error;
        perror("K_LoadPrivateProfile::fopen");
        errno = error;
        return nullptr;
    }
    auto* profile = static_cast<KPrivateProfile*>(calloc(1, sizeof(KPrivateProfile)));
    if (!profile) {
        perror("K_LoadPrivateProfile::malloc");
        fclose(file);
        return nullptr;
    }
    CopyText(profile->path, fileName);
    const bool read = ReadLines(profile, file);
    error = errno;
    fclose(file);
    if (!read) {
        K_FreePrivateProfile(profile);
        errno = error;
        perror("K_LoadPrivateProfile::fgets");
        errno = error;
        return nullptr;
    }
    return profile;
}

bool K_SavePrivateProfile(const KPrivateProfile* profile, const char* fileName) {
    if (!profile || !fileName) return false;
    // Written whole, by the rules of every file the editor writes: a failed save keeps the old file.
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&text, &size);
    if (!memory) {
        perror("K_SavePrivateProfile::fopen");
        return false;
    }
    const bool composed = WriteProfile(profile, memory);
    if (fclose(memory) != 0 || !composed) {
        free(text);
        perror("K_SavePrivateProfile::fwrite");
        return false;
    }
    int error = 0;
    bool placed = false;
    const bool saved = K_WriteFileWholePlaced(fileName, text, size, &error, &placed);
    free(text);
    if (!saved && placed) {
        // The file holds the profile; only its folder's sync failed after the rename, so the disk
        // may not have the rename yet. Saved, and said.
        fprintf(stderr,
                "K_SavePrivateProfile: \"%s\" was written, but its folder could not be confirmed on "
                "the disk (%s)\n",
                fileName, strerror(error));
        errno = error;
        return true;
    }
    if (!saved) {
        errno = error;
        perror("K_SavePrivateProfile::fopen");
        errno = error; // the caller's reason, whatever printing did to it
        return false;
    }
    // Confirmed: errno 0, so that it tells this save from one in place but not confirmed, whatever
    // a look-up on the way (a new file's, ENOENT) left in it.
    errno = 0;
    return true;
}

void K_FreePrivateProfile(KPrivateProfile* profile) {
    if (!profile) return;
    for (KProfileSection* section = profile->firstSection; section;) {
        for (KProfileKey* key = section->firstKey; key;) {
            KProfileKey* next = key->nextKey;
            free(key);
            key = next;
        }
        KProfileSection* next = section->nextSection;
        free(section);
        section = next;
    }
    free(profile);
}

bool K_WritePrivateProfileString(KPrivateProfile* profile, const char* section, const char* key,
                                 const char* value) {
    if (!profile || !section || !key) return false;
    if (!value) value = "";
    if (!Storable(section, key, value)) {
        fprintf(stderr, "K_WritePrivateProfileString: [%s] %s cannot be stored in a profile file\n", section,
                key);
        return false;
    }
    KProfileSection* owner = LookupSection(profile, section);
    if (!owner) return false;
    if (KProfileKey* existing = FindKey(owner, key)) {
        SetValue(existing, value);
        return true;
    }
    return AllocVariable(owner, key, value) != nullptr;
}

bool K_WritePrivateProfileInt(KPrivateProfile* profile, const char* section, const char* key, int value) {
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    return K_WritePrivateProfileString(profile, section, key, text);
}

int K_GetPrivateProfileString(const KPrivateProfile* profile, const char* section, const char* key,
                              const char* defaultValue, char* dst, int size) {
    if (!dst || size <= 0) return 0;
    const KProfileKey* found = FindEntry(profile, section, key);
    const char* text = found ? found->value : defaultValue;
    if (!text) return 0;
    return static_cast<int>(ktext::CopyTruncated(dst, static_cast<size_t>(size), text, strlen(text)));
}

int K_GetPrivateProfileInt(const KPrivateProfile* profile, const char* section, const char* key,
                           int defaultValue) {
    const KProfileKey* found = FindEntry(profile, section, key);
    return found ? found->intValue : defaultValue;
}

int K_GetPrivateProfileVariableCount(const KPrivateProfile* profile, const char* section) {
    const KProfileSection* owner = (profile && section) ? FindSection(profile, section) : nullptr;
    int count = 0;
    for (const KProfileKey* key = owner ? owner->firstKey : nullptr; key; key = key->nextKey)
        ++count;
    return count;
}

const char* K_GetPrivateProfileVariableName(const KPrivateProfile* profile, const char* section, int index) {
    const KProfileSection* owner = (profile && section) ? FindSection(profile, section) : nullptr;
    if (!owner || index < 0) return nullptr;
    const KProfileKey* key = owner->firstKey;
    for (; key && index > 0; --index)
        key = key->nextKey;
    return key ? key->name : nullptr;
}
