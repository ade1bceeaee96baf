/*
 * Unpacks a zip archive held in memory, so that tests can compare the names and contents of its
 * entries.
 */
#include "tests/crashreport/support/ZipContents.h"

#include <stdexcept>

#include <zip.h>

std::vector<std::pair<std::string, std::string>> ReadZipEntries(const std::string& archive)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes owned by the caller: libzip reads straight from archive, which must
    // stay alive until zip_close.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!source)
        throw std::runtime_error("cannot read the archive");
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        // Only a successful open takes over the source; after a failure it must be freed here.
        zip_source_free(source);
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("not a zip archive: " + why);
    }
    zip_error_fini(&error);

    std::vector<std::pair<std::string, std::string>> entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t status;
        zip_stat_init(&status);
        zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &status);
        std::string contents(status.size, '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
        // A read that returns fewer bytes than the entry's recorded size counts as a failure, so
        // contents are never silently cut short.
        if (!file || zip_fread(file, contents.data(), contents.size()) != static_cast<zip_int64_t>(contents.size())) {
            if (file)
                zip_fclose(file);
            zip_close(zip);
            throw std::runtime_error("cannot read an entry");
        }
        zip_fclose(file);
        entries.emplace_back(status.name, contents);
    }
    zip_close(zip);
    return entries;
}
