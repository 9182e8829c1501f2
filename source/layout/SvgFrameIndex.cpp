#include "layout/SvgFrameIndex.h"

namespace velloran
{
namespace
{
    bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    bool endsName (char c) { return isSpace (c) || c == '>' || c == '/'; }

    /** Reads markup one construct at a time; any surprise makes it fail for good. */
    class Reader
    {
    public:
        explicit Reader (std::string_view textToRead) : text (textToRead) {}

        std::optional<std::vector<TextRange>> nestedFrames()
        {
            skipMisc();

            std::string_view rootName;
            bool rootIsEmpty = false;

            if (! readStartTag (rootName, rootIsEmpty) || rootName != "svg")
                return std::nullopt;

            std::vector<TextRange> frames;
            std::vector<std::string_view> open { rootName };

            while (! rootIsEmpty && ! open.empty())
            {
                const auto next = text.find ('<', pos);

                if (next == std::string_view::npos)
                    return std::nullopt;

                pos = next;

                if (skipCommentDataOrInstruction())
                    continue;

                if (failed)
                    return std::nullopt;

                const auto tagStart = pos;

                if (text.compare (pos, 2, "</") == 0)
                {
                    std::string_view name;

                    if (! readEndTag (name) || name != open.back())
                        return std::nullopt;

                    open.pop_back();

                    if (open.size() == 1 && name == "svg" && ! frames.empty() && frames.back().end == 0)
                        frames.back().end = pos;

                    continue;
                }

                std::string_view name;
                bool isEmpty = false;

                if (! readStartTag (name, isEmpty))
                    return std::nullopt;

                if (open.size() == 1 && name == "svg")
                    frames.push_back ({ tagStart, isEmpty ? pos : 0 });

                if (! isEmpty)
                    open.push_back (name);
            }

            // Only comments, processing instructions and white space may follow the root.
            skipMisc();

            if (failed || pos != text.size())
                return std::nullopt;

            return frames;
        }

    private:
        std::string_view text;
        std::size_t pos = 0;
        bool failed = false;

        void skipSpace()
        {
            while (pos < text.size() && isSpace (text[pos]))
                ++pos;
        }

        bool skipPast (std::string_view terminator)
        {
            const auto found = text.find (terminator, pos);

            if (found == std::string_view::npos)
            {
                failed = true;
                return false;
            }

            pos = found + terminator.size();
            return true;
        }

        /** At a '<': skips a comment, a CDATA section or a processing instruction. A
            document type or any other declaration fails. */
        bool skipCommentDataOrInstruction()
        {
            if (text.compare (pos, 4, "<!--") == 0)
                return skipPast ("-->");

            if (text.compare (pos, 9, "<![CDATA[") == 0)
                return skipPast ("]]>");

            if (text.compare (pos, 2, "<?") == 0)
                return skipPast ("?>");

            if (text.compare (pos, 2, "<!") == 0)
                failed = true;

            return false;
        }

        void skipMisc()
        {
            for (;;)
            {
                skipSpace();

                if (pos >= text.size() || text[pos] != '<' || ! skipCommentDataOrInstruction())
                    return;
            }
        }

        bool readName (std::string_view& name)
        {
            const auto start = pos;

            while (pos < text.size() && ! endsName (text[pos]) && text[pos] != '<' && text[pos] != '"' && text[pos] != '\'')
                ++pos;

            name = text.substr (start, pos - start);
            return ! name.empty();
        }

        /** At a '<': the element's name, and whether it closes itself ("/>"). */
        bool readStartTag (std::string_view& name, bool& isEmpty)
        {
            if (pos >= text.size() || text[pos] != '<')
                return false;

            ++pos;

            if (! readName (name))
                return false;

            // Attributes: anything up to the '>' outside quoted values.
            while (pos < text.size())
            {
                const auto c = text[pos];

                if (c == '"' || c == '\'')
                {
                    const auto close = text.find (c, pos + 1);

                    if (close == std::string_view::npos)
                        return false;

                    pos = close + 1;
                }
                else if (c == '<')
                {
                    return false;
                }
                else if (c == '>')
                {
                    isEmpty = text[pos - 1] == '/';
                    ++pos;
                    return true;
                }
                else
                {
                    ++pos;
                }
            }

            return false;
        }

        /** At a "</": the element's name. */
        bool readEndTag (std::string_view& name)
        {
            pos += 2;

            if (! readName (name))
                return false;

            skipSpace();

            if (pos >= text.size() || text[pos] != '>')
                return false;

            ++pos;
            return true;
        }
    };
} // namespace

std::optional<std::vector<TextRange>> findNestedSvgFrames (std::string_view text)
{
    if (text.find ('\0') != std::string_view::npos)
        return std::nullopt;

    return Reader (text).nestedFrames();
}
} // namespace velloran
