/*
 * Holds the wordings of every kind of warning, in English and Japanese, as one compile-time array
 * of kWarningKinds rows. Each row gives the full warning with placeholders for its values, the "N
 * more ..." form for kinds that may be said repeatedly, the summary that help texts give, and for
 * a few kinds a wording for the page front end. WarningOf is the single way to read a row; the log
 * and the finding wording both take a kind's text, more and page forms through it. Two
 * static_asserts check the rows at build time, so a row out of order or with the wrong set of
 * forms stops compilation instead of giving a kind someone else's words.
 */
#include "warning_table.h"

#include "keyed_table.h"
#include "program_layout.h"

namespace tarvik {

namespace {

// The words below say "4-byte data record" and "4 data bytes": the records a
// header takes are one instruction each.
static_assert(kInstructionBytes == 4, "the warnings' words name the instruction's size");

// Keyed by WarningKind: a row out of its place does not compile.
constexpr std::array<Row<WarningKind, WarningEntry>, kWarningKinds> kWarnings{{
    {WarningKind::NoRows,
     {true,
      {u"no 4-byte data record: the header holds no array",
       u"4バイトのデータレコードがありません: ヘッダーに配列がありません"},
      {},
      {u"a HEX file has no 4-byte data record, so the header holds no array",
       u"HEXファイルに4バイトのデータレコードがなく、ヘッダーに配列がない"}}},
    {WarningKind::NoRowsButOthers,
     {true,
      {u"no 4-byte data record: the header holds no array; {0} places records of any length",
       u"4バイトのデータレコードがありません: ヘッダーに配列がありません。{0}"
       u"なら長さを問わずレコードを配置します"},
      {},
      {u"a HEX file holds data records of other lengths only: use tarvik-cli --bank",
       u"HEXファイルに他の長さのデータレコードしかない: tarvik-cli --bankを使う"}}},
    {WarningKind::NulBytes,
     {true,
      {u"the file holds NUL bytes, as text saved as UTF-16 does: "
       u"{0|line holding them was|lines holding them were} skipped",
       u"ファイルにNULバイトがあります（UTF-16で保存したテキストのように）: "
       u"NULを含む{0}行を読み飛ばしました"},
      {},
      {u"the file holds NUL bytes, as text saved as UTF-16 does",
       u"ファイルにNULバイトがある（UTF-16で保存したテキスト）"}}},
    {WarningKind::HexCrLineEnds,
     {true,
      {u"the file uses CR alone as line end, which does not end a line here: "
       u"{0|line holding CRs was|lines holding CRs were} skipped whole",
       u"ファイルの改行がCRだけです。CRでは行が終わらないため、CRを含む{0}行をまるごと"
       u"読み飛ばしました"},
      {},
      {u"a HEX file uses CR alone as line end", u"HEXファイルの改行がCRだけ"}}},
    {WarningKind::OtherByteCount,
     {false,
      {u"data record with {0|data byte|data bytes} skipped: only records with 4 data bytes "
       u"are converted; {1} places records of any length",
       u"データバイトが{0}個のデータレコードを読み飛ばしました: 変換するのはデータバイトが"
       u"4個のレコードだけです。{1}なら長さを問わずレコードを配置します"},
      {u"{0|more data record without 4 data bytes skipped|more data records without 4 data "
       u"bytes skipped} ({1} in all)",
       u"ほかにデータバイトが4個でないデータレコード{0}件を読み飛ばしました（全{1}件）"},
      {u"data records with other than 4 data bytes are skipped",
       u"データバイトが4個でないデータレコードを読み飛ばした"}}},
    {WarningKind::Blanks,
     {false,
      {u"4-byte data record skipped because of the blanks around it",
       u"前後に空白があるため4バイトのデータレコードを読み飛ばしました"},
      {u"{0|more 4-byte data record with blanks around it skipped|more 4-byte data records "
       u"with blanks around them skipped} ({1} in all)",
       u"ほかに前後に空白がある4バイトのデータレコード{0}件を読み飛ばしました（全{1}件）"},
      {u"4-byte data records with blanks around them are skipped",
       u"前後に空白がある4バイトのデータレコードを読み飛ばした"}}},
    {WarningKind::MarkBeforeRecord,
     {true,
      {u"4-byte data record skipped because of the UTF-8 byte-order mark before it",
       u"前にUTF-8のバイトオーダーマークがあるため4バイトのデータレコードを読み飛ばしました"},
      {},
      {u"a 4-byte data record behind a UTF-8 byte-order mark is skipped",
       u"UTF-8のバイトオーダーマークの後ろの4バイトのデータレコードを読み飛ばした"}}},
    {WarningKind::StartAddress,
     {false,
      {u"start-address record (type {0}) skipped: it holds no program data",
       u"スタートアドレスレコード（タイプ{0}）を読み飛ばしました: "
       u"プログラムのデータではありません"},
      {u"{0|more start-address record skipped|more start-address records skipped} ({1} in all)",
       u"ほかにスタートアドレスレコード{0}件を読み飛ばしました（全{1}件）"},
      {u"start-address records are skipped", u"スタートアドレスレコードを読み飛ばした"}}},
    {WarningKind::Malformed,
     {false,
      {u"line begins with ':' but is not a valid record; skipped",
       u"':'で始まる行ですが正しいレコードではありません。読み飛ばしました"},
      {u"{0|more line beginning with ':' that is not a valid record skipped|more lines "
       u"beginning with ':' that are not valid records skipped} ({1} in all)",
       u"ほかに':'で始まる正しくない行{0}件を読み飛ばしました（全{1}件）"},
      {u"lines beginning with ':' that are not valid records are skipped",
       u"':'で始まる正しくない行を読み飛ばした"}}},
    {WarningKind::NotHex,
     {false,
      {u"record converted with characters that are not hexadecimal digits, copied as they "
       u"stand",
       u"16進数字でない文字を含むレコードを、文字をそのまま写して変換しました"},
      {u"{0|more converted record with characters that are not hexadecimal digits|more "
       u"converted records with characters that are not hexadecimal digits} ({1} in all)",
       u"ほかに16進数字でない文字を含むレコード{0}件を変換しました（全{1}件）"},
      {u"converted records hold characters that are not hexadecimal digits",
       u"変換したレコードに16進数字でない文字がある"}}},
    {WarningKind::Checksum,
     {false,
      {u"record converted with checksum {0}, but its bytes need {1}",
       u"チェックサム{0}のレコードを変換しましたが、そのバイトに合うチェックサムは{1}です"},
      {u"{0|more converted record whose checksum does not match|more converted records whose "
       u"checksum does not match} ({1} in all)",
       u"ほかにチェックサムの合わないレコード{0}件を変換しました（全{1}件）"},
      {u"converted records have wrong checksums", u"変換したレコードのチェックサムが合わない"}}},
    {WarningKind::Address,
     {false,
      {u"record at address {0} converted where {1} was expected ({2}): the rows follow file "
       u"order, so the program is shifted; {3} places records by their address",
       u"アドレス{1}のはずの所でアドレス{0}のレコードを変換しました（{2}）: 行はファイルの順に"
       u"並ぶため、プログラムがずれます。{3}ならレコードをアドレスどおりに配置します"},
      {u"{0|more break in the address order of the converted records|more breaks in the "
       u"address order of the converted records} ({1} in all)",
       u"ほかに変換したレコードのアドレス順の乱れ{0}件（全{1}件）"},
      {u"converted records are out of address order",
       u"変換したレコードのアドレス順が乱れている"}}},
    {WarningKind::RecordsAfterEnd,
     {true,
      {u"{0|record follows|records follow} the end-of-file record at line {1}, as when files "
       u"are joined into one: {2} takes the files one by one and places every record by its "
       u"address",
       u"{1}行目のファイル終了レコードの後に{0}件のレコードがあります（ファイルを1つにつなげた"
       u"ときのように）: {2}ならファイルを1つずつ受け取り、レコードをアドレス"
       u"どおりに配置します"},
      {},
      {u"records follow the end-of-file record, as in files joined into one",
       u"ファイル終了レコードの後にレコードがある（ファイルを1つにつなげたもの）"}}},
    {WarningKind::NoEndRecord,
     {true,
      {u"no end-of-file record (:00000001FF) after line {0}, its last: every FV-1 assembler "
       u"ends its HEX with one, so the file was probably cut short and its last instructions "
       u"are missing",
       u"最後の行（{0}行目）の後にファイル終了レコード（:00000001FF）がありません: FV-1の"
       u"アセンブラーはどれもHEXの最後にこれを書くので、ファイルが途中で切れて最後の命令が"
       u"欠けているようです"},
      {},
      {u"a HEX file ends without the end-of-file record: it was probably cut short",
       u"HEXファイルがファイル終了レコードなしで終わる: 途中で切れている"}}},
    {WarningKind::NoMarkSingleByte,
     {true,
      {u"the file has no byte-order mark and is read as UTF-16LE, but its bytes look like "
       u"single-byte text: save it as UTF-16LE or as UTF-8 with a byte-order mark",
       u"ファイルにバイトオーダーマークがなくUTF-16LEとして読みましたが、バイトは1バイト文字の"
       u"テキストに見えます: UTF-16LEか、バイトオーダーマーク付きのUTF-8で保存してください"},
      {},
      {u"a header without byte-order mark looks like single-byte text",
       u"バイトオーダーマークのないヘッダーが1バイト文字のテキストに見える"}}},
    {WarningKind::NoMarkUtf8,
     {true,
      {u"the file has no byte-order mark and is read as UTF-16LE, but its bytes look like UTF-8 "
       u"text: save it as UTF-16LE or as UTF-8 with a byte-order mark",
       u"ファイルにバイトオーダーマークがなくUTF-16LEとして読みましたが、バイトはUTF-8の"
       u"テキストに見えます: UTF-16LEか、バイトオーダーマーク付きのUTF-8で保存してください"},
      {},
      {u"a header without byte-order mark looks like UTF-8 text",
       u"バイトオーダーマークのないヘッダーがUTF-8のテキストに見える"}}},
    {WarningKind::NoMarkUtf16Be,
     {true,
      {u"the file has no byte-order mark and is read as UTF-16LE, but its bytes look like "
       u"UTF-16BE text: save it as UTF-16LE or as UTF-8 with a byte-order mark",
       u"ファイルにバイトオーダーマークがなくUTF-16LEとして読みましたが、バイトはUTF-16BEの"
       u"テキストに見えます: UTF-16LEか、バイトオーダーマーク付きのUTF-8で保存してください"},
      {},
      {u"a header without byte-order mark looks like UTF-16BE text",
       u"バイトオーダーマークのないヘッダーがUTF-16BEのテキストに見える"}}},
    {WarningKind::NoDeclaration,
     {true,
      {u"no line holds '[]': the output holds no array, only the file's lines copied",
       u"'[]'を含む行がありません: 出力には配列がなく、ファイルの行を写しただけです"},
      {},
      {u"a header has no line holding '[]', so the output holds no array",
       u"ヘッダーに'[]'を含む行がなく、出力に配列がない"}}},
    {WarningKind::ProgramImage,
     {true,
      {u"a .bin file is converted here as a header, line by line; tarvik-cli --bank and --show "
       u"read it as a program image",
       u".binファイルはここではヘッダーとして1行ずつ変換します。tarvik-cli --bankと--showなら"
       u"プログラムのイメージとして読みます"},
      {},
      {u"a .bin file is converted as a header (--bank reads it as an image)",
       u".binファイルをヘッダーとして変換する（--bankはイメージとして読む）"},
      {u"a .bin file is converted here as a header, line by line; the bank above reads it as a "
       u"program image",
       u".binファイルはここではヘッダーとして1行ずつ変換します。上のバンクなら"
       u"プログラムのイメージとして読みます"}}},
    {WarningKind::NotText,
     {true,
      {u"the file is no text (it holds control characters, such as NUL, that text does not): "
       u"it is converted as a header all the same; a program image, named .bin, is read by "
       u"tarvik-cli --bank and --show",
       u"ファイルはテキストではありません（テキストにはないNULなどの制御文字があります）: "
       u"それでもヘッダーとして変換します。プログラムのイメージなら、.binという名前で"
       u"tarvik-cli --bankと--showが読みます"},
      {},
      {u"a file that is no text is converted as a header",
       u"テキストでないファイルをヘッダーとして変換する"},
      {u"the file is no text (it holds control characters, such as NUL, that text does not): "
       u"it is converted as a header all the same; a program image, named .bin, is read by "
       u"the bank above",
       u"ファイルはテキストではありません（テキストにはないNULなどの制御文字があります）: "
       u"それでもヘッダーとして変換します。プログラムのイメージなら、.binという名前で"
       u"上のバンクが読みます"}}},
    {WarningKind::HeaderCrLineEnds,
     {true,
      {u"the file uses CR alone as line end, which does not end a line here: "
       u"{0|line holds|lines hold} CRs and {0:was|were} copied whole, with at most one "
       u"declaration replaced in each",
       u"ファイルの改行がCRだけです。CRでは行が終わらないため、CRを含む{0}行をまるごと写し、"
       u"宣言はその1行につき1つしか置き換えていません"},
      {},
      {u"a header uses CR alone as line end", u"ヘッダーの改行がCRだけ"}}},
    {WarningKind::BackslashDoubleByte,
     {false,
      {u"written line ends in a double-byte character (bytes {0} 0x5C) whose last byte is a "
       u"backslash to a C compiler, so the next line is joined to it",
       u"書き出した行が2バイト文字（バイト{0} 0x5C）で終わっています。最後のバイトはC"
       u"コンパイラにはバックスラッシュなので、次の行がこの行につながります"},
      {u"{0|more written line that ends in a double-byte character ending in 0x5C|more written "
       u"lines that end in a double-byte character ending in 0x5C} ({1} in all)",
       u"ほかに0x5Cで終わる2バイト文字で終わる行{0}件（全{1}件）"},
      {u"a written line ends in a double-byte character whose second byte is 0x5C",
       u"書き出した行が、最後のバイトがバックスラッシュの2バイト文字で終わる"}}},
    {WarningKind::BackslashCharacter,
     {false,
      {u"written line ends in {0} written as the byte 0x5C, a backslash to a C compiler, so the "
       u"next line is joined to it",
       u"書き出した行が、バイト0x5Cとして書いた{0}で終わっています。0x5CはCコンパイラには"
       u"バックスラッシュなので、次の行がこの行につながります"},
      {u"{0|more written line that ends in a character written as 0x5C|more written lines that "
       u"end in a character written as 0x5C} ({1} in all)",
       u"ほかに0x5Cとして書いた文字で終わる行{0}件（全{1}件）"},
      {u"a written line ends in a character written as the byte 0x5C, such as U+00A5",
       u"書き出した行が、バイト0x5Cとして書いた文字（U+00A5など）で終わる"}}},
    {WarningKind::Trigraph,
     {false,
      {u"written line ends in the trigraph ?\?/, a backslash to a C compiler that reads "
       u"trigraphs, so the next line is joined to it",
       u"書き出した行がトライグラフ?\?/で終わっています。トライグラフを読むCコンパイラには"
       u"バックスラッシュなので、次の行がこの行につながります"},
      {u"{0|more written line that ends in the trigraph ?\?/|more written lines that end in the "
       u"trigraph ?\?/} ({1} in all)",
       u"ほかにトライグラフ?\?/で終わる行{0}件（全{1}件）"},
      {u"a written line ends in the trigraph ?\?/", u"書き出した行がトライグラフ?\?/で終わる"}}},
    {WarningKind::AssemblerSource,
     {true,
      {u"an FV-1 source: this conversion copies it as text; {0} assembles it into the chip's "
       u"program",
       u"FV-1のソースです: この変換はテキストとして写すだけです。{0}なら"
       u"チップのプログラムにアセンブルします"},
      {},
      {u"the file is an FV-1 source (.spn, .asm): give it to tarvik-cli --bank",
       u"ファイルがFV-1のソース（.spn、.asm）: tarvik-cli --bankに渡す"}}},
}};
// The array's length is kWarningKinds, so an extra row fails as too many initializers; this check
// covers rows that are missing or do not sit at their kind's position, which would otherwise make
// WarningOf hand out the wrong row.
static_assert(IndexedByCode(kWarnings),
              "one row for every kind of warning, in the order of the kinds");

// Every kind that may be said more than once has its "more" form.
constexpr bool EveryKindHasItsForms() {
    // A constexpr function over the whole table, evaluated in the static_assert below, so any row
    // breaking the rule stops the build rather than showing an empty text at run time.
    for (const auto& [kind, entry] : kWarnings) {
        // Fails a row whose summary is empty, or whose "more" form exists exactly when the row is
        // marked once. NoRows (once, more empty): empty() is true and !once is false, so it
        // passes; OtherByteCount (not once, more given): false against true, passes; a once row
        // given a "more" text would compare false with false and fail.
        if (entry.summary.english.empty() || entry.more.english.empty() == !entry.once) {
            // One bad row is enough to fail the whole table.
            return false;
        }
    }
    // Reached only when every row satisfied both rules.
    return true;
}
static_assert(EveryKindHasItsForms(), "a row for every kind, with a \"more\" form unless once");

}  // namespace

// Returns a reference into the static table, valid for the whole run; callers read its text, more
// and page wordings but never change them.
const WarningEntry& WarningOf(WarningKind kind) {
    // WordsOf finds the kind's row in the table whose order the first static_assert checked.
    return WordsOf(kWarnings, kind);
}

}  // namespace tarvik
