#include "engine/resources/IndexArchive.h"

#include <array>
#include <limits>
#include <sstream>

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

namespace GFX {
namespace {

// The class layout Boost's binary format gives an index in this build: the class id under which the
// records are read through their pointers, and the tracking flag of each class in the order the reader
// meets them.
struct IndexShape
{
    std::optional<int> recordClass;
    std::vector<bool> tracking;
};

// The index arrives from disk, where anything may have happened to it, and Boost's binary reader trusts
// what it reads: it sizes a string from its stored length before reading it, so a damaged length could
// ask for gigabytes, and it follows class ids and tracking flags into its own tables, so a damaged one
// makes it treat a map as a record or dereference a serializer it never had. This reader refuses any
// string longer than the bytes left, any bool that is neither 0 nor 1, an archive of another library
// version, and any class id or tracking flag other than those this build's own index has. Otherwise it
// is Boost's binary format unchanged.
class BoundedIndexArchive : public boost::archive::binary_iarchive_impl<BoundedIndexArchive, std::istream::char_type,
                                                                        std::istream::traits_type>
{
    using Base =
        boost::archive::binary_iarchive_impl<BoundedIndexArchive, std::istream::char_type, std::istream::traits_type>;
    friend class boost::archive::detail::interface_iarchive<BoundedIndexArchive>;
    friend class boost::archive::basic_binary_iarchive<BoundedIndexArchive>;
    friend class boost::archive::load_access;

public:
    // With no expected shape the archive learns the shape of what it reads instead of checking it.
    BoundedIndexArchive(std::streambuf& buffer, std::streamoff size, const IndexShape* expected)
        : Base(buffer, 0), m_size(size), m_expected(expected)
    {
        init(0);
        if (get_library_version() != boost::archive::BOOST_ARCHIVE_VERSION())
            Refuse();
    }
    ~BoundedIndexArchive() { FreeUnfinishedRecord(); }

    BoundedIndexArchive(const BoundedIndexArchive&) = delete;
    BoundedIndexArchive& operator=(const BoundedIndexArchive&) = delete;

    // Boost allocates an object read through a pointer before reading its fields and loses it when
    // they fail to read; the archive keeps it until it is complete and frees it otherwise.
    void RecordStarted(FIPImageDimensions* record)
    {
        FreeUnfinishedRecord();
        m_unfinished = record;
    }
    void RecordFinished(const FIPImageDimensions* record)
    {
        if (record == m_unfinished)
            m_unfinished = nullptr;
    }

    using Base::load;

    void load(std::string& text)
    {
        std::size_t length = 0;
        load(length);
        const std::streamoff position = this->m_sb.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
        if (position < 0 || position > m_size || length > static_cast<std::size_t>(m_size - position))
            Refuse();
        text.resize(length);
        if (length > 0)
            load_binary(text.data(), length);
    }

    void load(bool& value)
    {
        unsigned char byte = 0;
        load_binary(&byte, 1);
        if (byte > 1)
            Refuse();
        value = byte == 1;
    }

    template <class T> void load_override(T& value) { Base::load_override(value); }

    void load_override(boost::archive::class_id_type& id)
    {
        Base::load_override(id);
        const int value = int_least16_t(id);
        if (value == int_least16_t(BOOST_SERIALIZATION_NULL_POINTER_TAG))
            return;
        if (m_expected == nullptr) {
            if (!m_seen.recordClass)
                m_seen.recordClass = value;
        } else if (m_expected->recordClass != value) {
            Refuse();
        }
    }

    void load_override(boost::archive::tracking_type& tracking)
    {
        Base::load_override(tracking);
        const bool tracked = bool(tracking);
        const std::size_t position = m_seen.tracking.size();
        if (m_expected != nullptr &&
            (position >= m_expected->tracking.size() || m_expected->tracking[position] != tracked))
            Refuse();
        m_seen.tracking.push_back(tracked);
    }

    const IndexShape& GetSeenShape() const { return m_seen; }

private:
    [[noreturn]] static void Refuse()
    {
        throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
    }

    void FreeUnfinishedRecord()
    {
        if (m_unfinished != nullptr) {
            m_unfinished->~FIPImageDimensions();
            ::operator delete(m_unfinished);
            m_unfinished = nullptr;
        }
    }

    std::streamoff m_size;
    const IndexShape* m_expected;
    IndexShape m_seen;
    FIPImageDimensions* m_unfinished = nullptr;
};

// What "Indexv2" holds: the archiver's one serialised member, its index.
struct ArchivedIndex
{
    TResArchiver::Index& index;
};

template <class Archive> void serialize(Archive& archive, ArchivedIndex& holder, const unsigned int /*version*/)
{
    archive& holder.index;
}

} // namespace

// Version 1 added the checksum; an index without one is refused, which rebuilds the cache.
template <class Archive> void serialize(Archive& archive, FIPImageDimensions& record, const unsigned int version)
{
    if constexpr (Archive::is_loading::value) {
        if (version < 1)
            throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version);
    }
    archive& record.width& record.height& record.pitch& record.offset& record.bitsPerPixel& record.checksum;
    if constexpr (Archive::is_loading::value)
        archive.RecordFinished(&record);
}

// Records are only ever read through their shared pointers, into memory Boost has just allocated.
inline void load_construct_data(BoundedIndexArchive& archive, FIPImageDimensions* record,
                                const unsigned int /*version*/)
{
    ::new (record) FIPImageDimensions();
    archive.RecordStarted(record);
}

} // namespace GFX

BOOST_CLASS_VERSION(GFX::FIPImageDimensions, 1)

template class boost::archive::basic_binary_iprimitive<GFX::BoundedIndexArchive, std::istream::char_type,
                                                       std::istream::traits_type>;
template class boost::archive::basic_binary_iarchive<GFX::BoundedIndexArchive>;
template class boost::archive::detail::archive_serializer_map<GFX::BoundedIndexArchive>;

namespace GFX {
namespace {

// Learnt once from an index written by this very build: two records, one of them under two names.
const IndexShape& ExpectedIndexShape()
{
    static const IndexShape shape = [] {
        TResArchiver::Index index;
        index["a"] = std::make_shared<FIPImageDimensions>();
        index["b"] = std::make_shared<FIPImageDimensions>();
        index["c"] = index["a"];
        std::ostringstream out;
        {
            boost::archive::binary_oarchive archive(out);
            const ArchivedIndex holder{index};
            archive << holder;
        }
        const std::string bytes = out.str();
        std::istringstream in(bytes);
        TResArchiver::Index loaded;
        BoundedIndexArchive archive(*in.rdbuf(), std::streamoff(bytes.size()), nullptr);
        ArchivedIndex holder{loaded};
        archive >> holder;
        return archive.GetSeenShape();
    }();
    return shape;
}

} // namespace

TResArchiver::Index ReadIndexArchive(const std::string& bytes)
{
    std::istringstream source(bytes);
    TResArchiver::Index loaded;
    BoundedIndexArchive archive(*source.rdbuf(), std::streamoff(bytes.size()), &ExpectedIndexShape());
    ArchivedIndex holder{loaded};
    archive >> holder;
    return loaded;
}

void WriteIndexArchive(std::ostream& out, const TResArchiver::Index& index)
{
    boost::archive::binary_oarchive archive(out);
    // One serialize function serves reading and writing, so the holder refers to a changeable index;
    // writing only reads it.
    const ArchivedIndex holder{const_cast<TResArchiver::Index&>(index)};
    archive << holder;
}

} // namespace GFX
