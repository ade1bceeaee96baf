// Script files reach the XML script reader from the data folder, which players and modders edit:
// any bytes must end in a loaded document or TFatalException, and every attribute reader must end
// in a value or ParseException, never in a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/datafiles/XMLScriptParserBase.h"
#include "engine/foundation/Exceptions.h"
#include "fuzz/ScratchFolder.h"

namespace {

// The one file each input is written to; removed when the fuzzer ends.
const std::string& ScriptPath()
{
    static const fuzzsupport::ScratchFolder folder("xml_script_fuzz");
    static const std::string path = folder.Path() + "script.xml";
    return path;
}

void ReadEveryAttribute(const TiXmlElement& element)
{
    using GFX::TXMLScriptParserBase;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        const std::string& name = attribute->NameTStr();
        // Decoding never lengthens a text: every replacement is shorter than what it replaces.
        const std::string decoded = TXMLScriptParserBase::GetStringAttribute(element, name, "");
        if (decoded.size() > attribute->ValueStr().size())
            __builtin_trap();
        try {
            TXMLScriptParserBase::GetIntAttribute(element, name);
        } catch (const ParseException&) {
        }
        GFX::ReadIntAttribute(element, name, 0);
        GFX::ReadFloatAttribute(element, name, 1.0f);
    }
    try {
        TXMLScriptParserBase::GetCoordinates(element);
    } catch (const ParseException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream file(ScriptPath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    GFX::TXMLScriptParserBase reader;
    try {
        reader.LoadScript(ScriptPath(), true);
    } catch (const TFatalException&) {
        if (reader.GetCurrentDocument())
            __builtin_trap();
        return 0;
    }
    if (!reader.GetCurrentDocument())
        __builtin_trap();

    // Walked without recursion: the document's depth is the input's to choose.
    std::vector<const TiXmlElement*> pending;
    for (const TiXmlElement* e = reader.GetCurrentDocument()->FirstChildElement(); e; e = e->NextSiblingElement())
        pending.push_back(e);
    while (!pending.empty()) {
        const TiXmlElement* element = pending.back();
        pending.pop_back();
        ReadEveryAttribute(*element);
        for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
            pending.push_back(child);
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (GFX::DecodeScriptText(text).size() > text.size())
        __builtin_trap();
    return 0;
}
