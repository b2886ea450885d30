// libzip, loaded when an import or an update first meets a zip archive: libzip brings in
// libcrypto, which no other start of the window or the companion needs. These are the
// functions the archive reader calls, with libzip's own names and types; each loads the
// library once and hands the call on. Without the library they fail as libzip does on an
// archive it cannot open, and zip_libzip_version() says why.
#include <dlfcn.h>
#include <zip.h>

#include <mutex>

namespace {

struct ZipFunctions {
    decltype(&zip_source_buffer_create) sourceBufferCreate = nullptr;
    decltype(&zip_source_free) sourceFree = nullptr;
    decltype(&zip_open_from_source) openFromSource = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_get_num_entries) getNumEntries = nullptr;
    decltype(&zip_stat_init) statInit = nullptr;
    decltype(&zip_stat_index) statIndex = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_file_get_error) fileGetError = nullptr;
    decltype(&zip_get_error) getError = nullptr;
    decltype(&zip_error_init) errorInit = nullptr;
    decltype(&zip_error_init_with_code) errorInitWithCode = nullptr;
    decltype(&zip_error_fini) errorFini = nullptr;
    decltype(&zip_error_code_zip) errorCodeZip = nullptr;
    decltype(&zip_error_strerror) errorStrerror = nullptr;
    decltype(&zip_libzip_version) version = nullptr;
    bool loaded = false;
};

const ZipFunctions& Zip() {
    static ZipFunctions functions;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libzip.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        ZipFunctions f;
        auto get = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(library, name));
            return slot != nullptr;
        };
        f.loaded = get(f.sourceBufferCreate, "zip_source_buffer_create") &&
                   get(f.sourceFree, "zip_source_free") && get(f.openFromSource, "zip_open_from_source") &&
                   get(f.discard, "zip_discard") && get(f.getNumEntries, "zip_get_num_entries") &&
                   get(f.statInit, "zip_stat_init") && get(f.statIndex, "zip_stat_index") &&
                   get(f.fopenIndex, "zip_fopen_index") && get(f.fread, "zip_fread") &&
                   get(f.fclose, "zip_fclose") && get(f.fileGetError, "zip_file_get_error") &&
                   get(f.getError, "zip_get_error") && get(f.errorInit, "zip_error_init") &&
                   get(f.errorInitWithCode, "zip_error_init_with_code") &&
                   get(f.errorFini, "zip_error_fini") && get(f.errorCodeZip, "zip_error_code_zip") &&
                   get(f.errorStrerror, "zip_error_strerror") && get(f.version, "zip_libzip_version");
        if (f.loaded) functions = f;  // the library stays loaded for the life of the program
    });
    return functions;
}

// The error a call reports when the library is missing: zip_error_t is a plain struct that
// the reader only hands back to the functions below.
void SetMissing(zip_error_t* error) {
    if (!error) return;
    error->zip_err = ZIP_ER_INTERNAL;
    error->sys_err = 0;
    error->str = nullptr;
}

}  // namespace

extern "C" {

zip_source_t* zip_source_buffer_create(const void* data, zip_uint64_t length, int freep, zip_error_t* error) {
    if (Zip().loaded) return Zip().sourceBufferCreate(data, length, freep, error);
    SetMissing(error);
    return nullptr;
}

void zip_source_free(zip_source_t* source) {
    if (Zip().loaded) Zip().sourceFree(source);
}

zip_t* zip_open_from_source(zip_source_t* source, int flags, zip_error_t* error) {
    if (Zip().loaded) return Zip().openFromSource(source, flags, error);
    SetMissing(error);
    return nullptr;
}

void zip_discard(zip_t* archive) {
    if (Zip().loaded) Zip().discard(archive);
}

zip_int64_t zip_get_num_entries(zip_t* archive, zip_flags_t flags) {
    return Zip().loaded ? Zip().getNumEntries(archive, flags) : -1;
}

void zip_stat_init(zip_stat_t* stat) {
    if (Zip().loaded) Zip().statInit(stat);
}

int zip_stat_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat) {
    return Zip().loaded ? Zip().statIndex(archive, index, flags, stat) : -1;
}

zip_file_t* zip_fopen_index(zip_t* archive, zip_uint64_t index, zip_flags_t flags) {
    return Zip().loaded ? Zip().fopenIndex(archive, index, flags) : nullptr;
}

zip_int64_t zip_fread(zip_file_t* file, void* buffer, zip_uint64_t length) {
    return Zip().loaded ? Zip().fread(file, buffer, length) : -1;
}

int zip_fclose(zip_file_t* file) {
    return Zip().loaded ? Zip().fclose(file) : 0;
}

zip_error_t* zip_file_get_error(zip_file_t* file) {
    return Zip().fileGetError(file);  // only ever called on a file the library opened
}

zip_error_t* zip_get_error(zip_t* archive) {
    return Zip().getError(archive);  // only ever called on an archive the library opened
}

void zip_error_init(zip_error_t* error) {
    if (Zip().loaded)
        Zip().errorInit(error);
    else
        SetMissing(error);
}

void zip_error_init_with_code(zip_error_t* error, int code) {
    if (Zip().loaded)
        Zip().errorInitWithCode(error, code);
    else
        SetMissing(error);
}

void zip_error_fini(zip_error_t* error) {
    if (Zip().loaded) Zip().errorFini(error);
}

int zip_error_code_zip(const zip_error_t* error) {
    return Zip().loaded ? Zip().errorCodeZip(error) : ZIP_ER_INTERNAL;
}

const char* zip_error_strerror(zip_error_t* error) {
    return Zip().loaded ? Zip().errorStrerror(error) : "libzip (libzip.so.4) could not be loaded";
}

const char* zip_libzip_version() {
    return Zip().loaded ? Zip().version() : "";
}

}  // extern "C"
