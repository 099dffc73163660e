/*
 * Translates between the numbers that formula tokens carry for functions and the names and
 * argument counts that formula text uses. Two constant tables hold the data: in the first, an
 * entry's position is the function's number; in the second stand functions that have a name only.
 * Going from number to name is one array access, while going from name to number searches both
 * tables in turn, ignoring the case of ASCII letters. A name that may carry the "_xlfn." prefix
 * has to go through the prefix stripper first, since the search does not remove it. The tables are
 * fixed at compile time, so the calls share no changing state and need no set-up.
 */
#include "Engine/XLS/XLSFunctionMapper.h"

#include <iterator>

namespace kelmo {

namespace {

// One row of the numbered table. A row with a null name is a gap: it occupies a number that has no
// function here, so that the rows after it keep their positions. Deleting the row of 202, for
// example, would shift the rest by one, and 204 would then give FINDB in place of USDOLLAR.
struct FunctionEntry {
    // Null in gaps only. MatchesUpper folds the caller's text but not this one, so a lower-case
    // letter here would make the row impossible to find by name.
    const char16_t* name;
    // Fewest arguments a call takes. Gaps hold 0 as well, but that value is not handed out,
    // because both lookups pass over rows without a name.
    int16_t least;
    // Equal to least for a fixed count, such as 2 and 2 for ROUND. It may be kNoLimit, which is
    // negative, so test for that before comparing: SUM with 5 arguments would fail a plain count
    // <= greatest, as 5 <= -1 is false.
    int16_t greatest;
};

// The same value as the public constant, so a row's limit can be passed to callers as it stands,
// without translation.
constexpr int16_t kNoLimit = XLSFunctionMapper::kNoLimit;

// Indexed by function number. DMIN, DMAX and DSTDEV take three arguments,
// as the other database functions: a fixed-count token of theirs names no
// count of its own.
constexpr FunctionEntry kFunctions[] = {
    { u"COUNT", 1, kNoLimit }, // 0
    { u"IF", 1, kNoLimit }, // 1
    { u"ISNA", 1, 1 }, // 2
    { u"ISERROR", 1, 1 }, // 3
    { u"SUM", 1, kNoLimit }, // 4
    { u"AVERAGE", 1, kNoLimit }, // 5
    { u"MIN", 1, kNoLimit }, // 6
    { u"MAX", 1, kNoLimit }, // 7
    { u"ROW", 0, 1 }, // 8
    { u"COLUMN", 0, 1 }, // 9
    { u"NA", 0, 0 }, // 10
    { u"NPV", 2, kNoLimit }, // 11
    { u"STDEV", 1, kNoLimit }, // 12
    { u"DOLLAR", 1, kNoLimit }, // 13
    { u"FIXED", 1, kNoLimit }, // 14
    { u"SIN", 1, 1 }, // 15
    { u"COS", 1, 1 }, // 16
    { u"TAN", 1, 1 }, // 17
    { u"ATAN", 1, 1 }, // 18
    { u"PI", 0, 0 }, // 19
    { u"SQRT", 1, 1 }, // 20
    { u"EXP", 1, 1 }, // 21
    { u"LN", 1, 1 }, // 22
    { u"LOG10", 1, 1 }, // 23
    { u"ABS", 1, 1 }, // 24
    { u"INT", 1, 1 }, // 25
    { u"SIGN", 1, 1 }, // 26
    { u"ROUND", 2, 2 }, // 27
    { u"LOOKUP", 1, kNoLimit }, // 28
    { u"INDEX", 1, kNoLimit }, // 29
    { u"REPT", 2, 2 }, // 30
    { u"MID", 3, 3 }, // 31
    { u"LEN", 1, 1 }, // 32
    { u"VALUE", 1, 1 }, // 33
    { u"TRUE", 0, 0 }, // 34
    { u"FALSE", 0, 0 }, // 35
    { u"AND", 1, kNoLimit }, // 36
    { u"OR", 1, kNoLimit }, // 37
    { u"NOT", 1, 1 }, // 38
    { u"MOD", 2, 2 }, // 39
    { u"DCOUNT", 3, 3 }, // 40
    { u"DSUM", 3, 3 }, // 41
    { u"DAVERAGE", 3, 3 }, // 42
    { u"DMIN", 3, 3 }, // 43
    { u"DMAX", 3, 3 }, // 44
    { u"DSTDEV", 3, 3 }, // 45
    { u"VAR", 1, kNoLimit }, // 46
    { u"DVAR", 3, 3 }, // 47
    { u"TEXT", 2, 2 }, // 48
    { u"LINEST", 1, kNoLimit }, // 49
    { u"TREND", 1, kNoLimit }, // 50
    { u"LOGEST", 1, kNoLimit }, // 51
    { u"GROWTH", 1, kNoLimit }, // 52
    { u"GOTO", 1, 1 }, // 53
    { u"HALT", 1, kNoLimit }, // 54
    { u"RETURN", 1, 1 }, // 55
    { u"PV", 1, kNoLimit }, // 56
    { u"FV", 1, kNoLimit }, // 57
    { u"NPER", 1, kNoLimit }, // 58
    { u"PMT", 1, kNoLimit }, // 59
    { u"RATE", 1, kNoLimit }, // 60
    { u"MIRR", 3, 3 }, // 61
    { u"IRR", 1, 2 }, // 62
    { u"RAND", 0, 0 }, // 63
    { u"MATCH", 1, kNoLimit }, // 64
    { u"DATE", 3, 3 }, // 65
    { u"TIME", 3, 3 }, // 66
    { u"DAY", 1, 1 }, // 67
    { u"MONTH", 1, 1 }, // 68
    { u"YEAR", 1, 1 }, // 69
    { u"WEEKDAY", 1, 2 }, // 70
    { u"HOUR", 1, 1 }, // 71
    { u"MINUTE", 1, 1 }, // 72
    { u"SECOND", 1, 1 }, // 73
    { u"NOW", 0, 0 }, // 74
    { u"AREAS", 1, 1 }, // 75
    { u"ROWS", 1, 1 }, // 76
    { u"COLUMNS", 1, 1 }, // 77
    { u"OFFSET", 1, kNoLimit }, // 78
    { u"ABSREF", 2, 2 }, // 79
    { u"RELREF", 2, 2 }, // 80
    { u"ARGUMENT", 1, kNoLimit }, // 81
    { u"SEARCH", 1, kNoLimit }, // 82
    { u"TRANSPOSE", 1, 1 }, // 83
    { u"ERROR", 1, kNoLimit }, // 84
    { u"STEP", 0, 0 }, // 85
    { u"TYPE", 1, 1 }, // 86
    { u"ECHO", 1, kNoLimit }, // 87
    { u"SET.NAME", 1, kNoLimit }, // 88
    { u"CALLER", 0, 0 }, // 89
    { u"DEREF", 1, 1 }, // 90
    { u"WINDOWS", 1, kNoLimit }, // 91
    { u"SERIES", 1, kNoLimit }, // 92
    { u"DOCUMENTS", 1, kNoLimit }, // 93
    { u"ACTIVE.CELL", 0, 0 }, // 94
    { u"SELECTION", 0, 0 }, // 95
    { u"RESULT", 1, kNoLimit }, // 96
    { u"ATAN2", 2, 2 }, // 97
    { u"ASIN", 1, 1 }, // 98
    { u"ACOS", 1, 1 }, // 99
    { u"CHOOSE", 1, kNoLimit }, // 100
    { u"HLOOKUP", 1, kNoLimit }, // 101
    { u"VLOOKUP", 1, kNoLimit }, // 102
    { u"LINKS", 1, kNoLimit }, // 103
    { u"INPUT", 1, kNoLimit }, // 104
    { u"ISREF", 1, 1 }, // 105
    { u"GET.FORMULA", 1, 1 }, // 106
    { u"GET.NAME", 1, kNoLimit }, // 107
    { u"SET.VALUE", 2, 2 }, // 108
    { u"LOG", 1, kNoLimit }, // 109
    { u"EXEC", 1, kNoLimit }, // 110
    { u"CHAR", 1, 1 }, // 111
    { u"LOWER", 1, 1 }, // 112
    { u"UPPER", 1, 1 }, // 113
    { u"PROPER", 1, 1 }, // 114
    { u"LEFT", 1, 2 }, // 115
    { u"RIGHT", 1, 2 }, // 116
    { u"EXACT", 2, 2 }, // 117
    { u"TRIM", 1, 1 }, // 118
    { u"REPLACE", 4, 4 }, // 119
    { u"SUBSTITUTE", 1, kNoLimit }, // 120
    { u"CODE", 1, 1 }, // 121
    { u"NAMES", 1, kNoLimit }, // 122
    { u"DIRECTORY", 1, kNoLimit }, // 123
    { u"FIND", 1, kNoLimit }, // 124
    { u"CELL", 1, kNoLimit }, // 125
    { u"ISERR", 1, 1 }, // 126
    { u"ISTEXT", 1, 1 }, // 127
    { u"ISNUMBER", 1, 1 }, // 128
    { u"ISBLANK", 1, 1 }, // 129
    { u"T", 1, 1 }, // 130
    { u"N", 1, 1 }, // 131
    { u"FOPEN", 1, kNoLimit }, // 132
    { u"FCLOSE", 1, 1 }, // 133
    { u"FSIZE", 1, 1 }, // 134
    { u"FREADLN", 1, 1 }, // 135
    { u"FREAD", 2, 2 }, // 136
    { u"FWRITELN", 2, 2 }, // 137
    { u"FWRITE", 2, 2 }, // 138
    { u"FPOS", 1, kNoLimit }, // 139
    { u"DATEVALUE", 1, 1 }, // 140
    { u"TIMEVALUE", 1, 1 }, // 141
    { u"SLN", 3, 3 }, // 142
    { u"SYD", 4, 4 }, // 143
    { u"DDB", 1, kNoLimit }, // 144
    { u"GET_DEF", 1, kNoLimit }, // 145
    { u"REFTEXT", 1, kNoLimit }, // 146
    { u"TEXTREF", 1, kNoLimit }, // 147
    { u"INDIRECT", 1, kNoLimit }, // 148
    { u"REGISTER", 1, kNoLimit }, // 149
    { u"CALL", 1, kNoLimit }, // 150
    { u"ADD.BAR", 1, kNoLimit }, // 151
    { u"ADD.MENU", 1, kNoLimit }, // 152
    { u"ADD.COMMAND", 1, kNoLimit }, // 153
    { u"ENABLE.COMMAND", 1, kNoLimit }, // 154
    { u"CHECK.COMMAND", 1, kNoLimit }, // 155
    { u"RENAME.COMMAND", 1, kNoLimit }, // 156
    { u"SHOW.BAR", 1, kNoLimit }, // 157
    { u"DELETE.MENU", 1, kNoLimit }, // 158
    { u"DELETE.COMMAND", 1, kNoLimit }, // 159
    { u"GET.CHART.ITEM", 1, kNoLimit }, // 160
    { u"DIALOG.BOX", 1, 1 }, // 161
    { u"CLEAN", 1, 1 }, // 162
    { u"MDETERM", 1, 1 }, // 163
    { u"MINVERSE", 1, 1 }, // 164
    { u"MMULT", 2, 2 }, // 165
    { u"FILES", 1, kNoLimit }, // 166
    { u"IPMT", 1, kNoLimit }, // 167
    { u"PPMT", 1, kNoLimit }, // 168
    { u"COUNTA", 1, kNoLimit }, // 169
    { u"CANCEL_KEY", 1, kNoLimit }, // 170
    { u"FOR", 1, kNoLimit }, // 171
    { u"WHILE", 1, 1 }, // 172
    { u"BREAK", 0, 0 }, // 173
    { u"NEXT", 0, 0 }, // 174
    { u"INITIATE", 2, 2 }, // 175
    { u"REQUEST", 2, 2 }, // 176
    { u"POKE", 3, 3 }, // 177
    { u"EXECUTE", 2, 2 }, // 178
    { u"TERMINATE", 1, 1 }, // 179
    { u"RESTART", 1, kNoLimit }, // 180
    { u"HELP", 1, kNoLimit }, // 181
    { u"GET_BAR", 1, kNoLimit }, // 182
    { u"PRODUCT", 1, kNoLimit }, // 183
    { u"FACT", 1, 1 }, // 184
    { u"GET.CELL", 1, kNoLimit }, // 185
    { u"GET.WORKSPACE", 1, 1 }, // 186
    { u"GET.WINDOW", 1, kNoLimit }, // 187
    { u"GET.DOCUMENT", 1, kNoLimit }, // 188
    { u"DPRODUCT", 3, 3 }, // 189
    { u"ISNONTEXT", 1, 1 }, // 190
    { u"GET.NOTE", 1, kNoLimit }, // 191
    { u"NOTE", 1, kNoLimit }, // 192
    { u"STDEVP", 1, kNoLimit }, // 193
    { u"VARP", 1, kNoLimit }, // 194
    { u"DSTDEVP", 3, 3 }, // 195
    { u"DVARP", 3, 3 }, // 196
    { u"TRUNC", 1, kNoLimit }, // 197
    { u"ISLOGICAL", 1, 1 }, // 198
    { u"DCOUNTA", 3, 3 }, // 199
    { u"DELETE.BAR", 1, 1 }, // 200
    { u"UNREGISTER", 1, 1 }, // 201
    { nullptr, 0, 0 }, // 202
    { nullptr, 0, 0 }, // 203
    { u"USDOLLAR", 1, kNoLimit }, // 204
    { u"FINDB", 1, kNoLimit }, // 205
    { u"SEARCHB", 1, kNoLimit }, // 206
    { u"REPLACEB", 4, 4 }, // 207
    { u"LEFTB", 1, kNoLimit }, // 208
    { u"RIGHTB", 1, kNoLimit }, // 209
    { u"MIDB", 3, 3 }, // 210
    { u"LENB", 1, 1 }, // 211
    { u"ROUNDUP", 2, 2 }, // 212
    { u"ROUNDDOWN", 2, 2 }, // 213
    { u"ASC", 1, 1 }, // 214
    { u"DBCS", 1, 1 }, // 215
    { u"RANK", 1, kNoLimit }, // 216
    { u"RANK.EQ", 1, kNoLimit }, // 217
    { u"RANK.AVG", 1, kNoLimit }, // 218
    { u"ADDRESS", 1, kNoLimit }, // 219
    { u"DAYS360", 2, 3 }, // 220
    { u"TODAY", 0, 0 }, // 221
    { u"VDB", 1, kNoLimit }, // 222
    { u"ELSE", 0, 0 }, // 223
    { u"ELSE.IF", 1, 1 }, // 224
    { u"END.IF", 0, 0 }, // 225
    { u"FOR.CELL", 1, kNoLimit }, // 226
    { u"MEDIAN", 1, kNoLimit }, // 227
    { u"SUMPRODUCT", 1, kNoLimit }, // 228
    { u"SINH", 1, 1 }, // 229
    { u"COSH", 1, 1 }, // 230
    { u"TANH", 1, 1 }, // 231
    { u"ASINH", 1, 1 }, // 232
    { u"ACOSH", 1, 1 }, // 233
    { u"ATANH", 1, 1 }, // 234
    { u"DGET", 3, 3 }, // 235
    { u"CREATE.OBJECT", 1, kNoLimit }, // 236
    { u"VOLATILE", 1, kNoLimit }, // 237
    { u"LAST.ERROR", 0, 0 }, // 238
    { u"CUSTOM.UNDO", 1, kNoLimit }, // 239
    { u"CUSTOM.REPEAT", 1, kNoLimit }, // 240
    { u"FORMULA.CONVERT", 1, kNoLimit }, // 241
    { u"GET.LINK.INFO", 1, kNoLimit }, // 242
    { u"TEXT.BOX", 1, kNoLimit }, // 243
    { u"INFO", 1, 1 }, // 244
    { u"GROUP", 0, 0 }, // 245
    { u"GET.OBJECT", 1, kNoLimit }, // 246
    { u"DB", 1, kNoLimit }, // 247
    { u"PAUSE", 1, kNoLimit }, // 248
    { nullptr, 0, 0 }, // 249
    { nullptr, 0, 0 }, // 250
    { u"RESUME", 1, kNoLimit }, // 251
    { u"FREQUENCY", 2, 2 }, // 252
    { u"ADD.TOOLBAR", 1, kNoLimit }, // 253
    { u"DELETE.TOOLBAR", 1, 1 }, // 254
    { u"NAMED.FUNCTION", 1, kNoLimit }, // 255
    { u"RESET.TOOLBAR", 1, 1 }, // 256
    { u"EVALUATE", 1, 1 }, // 257
    { u"GET.TOOLBAR", 1, kNoLimit }, // 258
    { u"GET.TOOL", 1, kNoLimit }, // 259
    { u"SPELLING.CHECK", 1, kNoLimit }, // 260
    { u"ERROR.TYPE", 1, 1 }, // 261
    { u"APP.TITLE", 1, kNoLimit }, // 262
    { u"WINDOW.TITLE", 1, kNoLimit }, // 263
    { u"SAVE.TOOLBAR", 1, kNoLimit }, // 264
    { u"ENABLE.TOOL", 3, 3 }, // 265
    { u"PRESS.TOOL", 3, 3 }, // 266
    { u"REGISTER.ID", 1, kNoLimit }, // 267
    { u"GET.WORKBOOK", 1, kNoLimit }, // 268
    { u"AVEDEV", 1, kNoLimit }, // 269
    { u"BETADIST", 1, kNoLimit }, // 270
    { u"GAMMALN", 1, 1 }, // 271
    { u"BETAINV", 1, kNoLimit }, // 272
    { u"BINOMDIST", 4, 4 }, // 273
    { u"CHIDIST", 2, 2 }, // 274
    { u"CHIINV", 2, 2 }, // 275
    { u"COMBIN", 2, 2 }, // 276
    { u"CONFIDENCE", 3, 3 }, // 277
    { u"CRITBINOM", 3, 3 }, // 278
    { u"EVEN", 1, 1 }, // 279
    { u"EXPONDIST", 3, 3 }, // 280
    { u"FDIST", 3, 3 }, // 281
    { u"FINV", 3, 3 }, // 282
    { u"FISHER", 1, 1 }, // 283
    { u"FISHERINV", 1, 1 }, // 284
    { u"FLOOR", 2, 2 }, // 285
    { u"GAMMADIST", 4, 4 }, // 286
    { u"GAMMAINV", 3, 3 }, // 287
    { u"CEILING", 2, 2 }, // 288
    { u"HYPGEOMDIST", 4, 4 }, // 289
    { u"LOGNORMDIST", 3, 3 }, // 290
    { u"LOGINV", 3, 3 }, // 291
    { u"NEGBINOMDIST", 3, 3 }, // 292
    { u"NORMDIST", 4, 4 }, // 293
    { u"NORMSDIST", 1, 1 }, // 294
    { u"NORMINV", 3, 3 }, // 295
    { u"NORMSINV", 1, 1 }, // 296
    { u"STANDARDIZE", 3, 3 }, // 297
    { u"ODD", 1, 1 }, // 298
    { u"PERMUT", 2, 2 }, // 299
    { u"POISSON", 3, 3 }, // 300
    { u"TDIST", 3, 3 }, // 301
    { u"WEIBULL", 4, 4 }, // 302
    { u"SUMXMY2", 2, 2 }, // 303
    { u"SUMX2MY2", 2, 2 }, // 304
    { u"SUMX2PY2", 2, 2 }, // 305
    { u"CHITEST", 2, 2 }, // 306
    { u"CORREL", 2, 2 }, // 307
    { u"COVAR", 2, 2 }, // 308
    { u"FORECAST", 3, 3 }, // 309
    { u"FTEST", 2, 2 }, // 310
    { u"INTERCEPT", 2, 2 }, // 311
    { u"PEARSON", 2, 2 }, // 312
    { u"RSQ", 2, 2 }, // 313
    { u"STEYX", 2, 2 }, // 314
    { u"SLOPE", 2, 2 }, // 315
    { u"TTEST", 4, 4 }, // 316
    { u"PROB", 1, kNoLimit }, // 317
    { u"DEVSQ", 1, kNoLimit }, // 318
    { u"GEOMEAN", 1, kNoLimit }, // 319
    { u"HARMEAN", 1, kNoLimit }, // 320
    { u"SUMSQ", 1, kNoLimit }, // 321
    { u"KURT", 1, kNoLimit }, // 322
    { u"SKEW", 1, kNoLimit }, // 323
    { u"ZTEST", 1, kNoLimit }, // 324
    { u"LARGE", 2, 2 }, // 325
    { u"SMALL", 2, 2 }, // 326
    { u"QUARTILE", 2, 2 }, // 327
    { u"PERCENTILE", 2, 2 }, // 328
    { u"PERCENTRANK", 1, kNoLimit }, // 329
    { u"MODE", 1, kNoLimit }, // 330
    { u"TRIMMEAN", 2, 2 }, // 331
    { u"TINV", 2, 2 }, // 332
    { nullptr, 0, 0 }, // 333
    { u"MOVIE.COMMAND", 1, kNoLimit }, // 334
    { u"GET.MOVIE", 1, kNoLimit }, // 335
    { u"CONCATENATE", 1, kNoLimit }, // 336
    { u"POWER", 2, 2 }, // 337
    { u"PIVOT.ADD.DATA", 1, kNoLimit }, // 338
    { u"GET.PIVOT.TABLE", 1, kNoLimit }, // 339
    { u"GET.PIVOT.FIELD", 1, kNoLimit }, // 340
    { u"GET.PIVOT.ITEM", 1, kNoLimit }, // 341
    { u"RADIANS", 1, 1 }, // 342
    { u"DEGREES", 1, 1 }, // 343
    { u"SUBTOTAL", 1, kNoLimit }, // 344
    { u"SUMIF", 1, kNoLimit }, // 345
    { u"COUNTIF", 2, 2 }, // 346
    { u"COUNTBLANK", 1, 1 }, // 347
    { u"SCENARIO.GET", 1, kNoLimit }, // 348
    { u"OPTIONS.LISTS.GET", 1, 1 }, // 349
    { u"ISPMT", 4, 4 }, // 350
    { u"DATEDIF", 3, 3 }, // 351
    { u"DATESTRING", 1, 1 }, // 352
    { u"NUMBERSTRING", 2, 2 }, // 353
    { u"ROMAN", 1, kNoLimit }, // 354
    { u"OPEN_DIALOG", 1, kNoLimit }, // 355
    { u"SAVE_DIALOG", 1, kNoLimit }, // 356
    { u"VIEW_GET", 1, kNoLimit }, // 357
    { u"GETPIVOTDATA", 1, kNoLimit }, // 358
    { u"HYPERLINK", 1, kNoLimit }, // 359
    { u"PHONETIC", 1, 1 }, // 360
    { u"AVERAGEA", 1, kNoLimit }, // 361
    { u"MAXA", 1, kNoLimit }, // 362
    { u"MINA", 1, kNoLimit }, // 363
    { u"STDEVPA", 1, kNoLimit }, // 364
    { u"VARPA", 1, kNoLimit }, // 365
    { u"STDEVA", 1, kNoLimit }, // 366
    { u"VARA", 1, kNoLimit }, // 367
    { u"BAHTTEXT", 1, 1 }, // 368
    { u"THAIDAYOFWEEK", 1, 1 }, // 369
    { u"THAIDIGIT", 1, 1 }, // 370
    { u"THAIMONTHOFYEAR", 1, 1 }, // 371
    { u"THAINUMSOUND", 1, 1 }, // 372
    { nullptr, 0, 0 }, // 373
    { u"THAISTRINGLENGTH", 1, 1 }, // 374
    { u"ISTHAIDIGIT", 1, 1 }, // 375
    { u"ROUNDBAHTDOWN", 1, 1 }, // 376
    { u"ROUNDBAHTUP", 1, 1 }, // 377
    { u"THAIYEAR", 1, 1 }, // 378
    { u"RTD", 1, kNoLimit }, // 379
};

// Has the fields of FunctionEntry, but here the position means nothing, so rows can be added or
// reordered freely. There are no gaps: NameToFtab compares each name without a null check, and
// building a string view from a null pointer is undefined.
struct NamedEntry {
    const char16_t* name;
    int16_t least;
    int16_t greatest;
};

// Functions without a number of their own: formulas call them by name.
constexpr NamedEntry kNamedOnly[] = {
    { u"BIN2DEC", 1, 1 },
    { u"DEC2BIN", 1, 1 },
    { u"HEX2DEC", 1, 1 },
    { u"DEC2HEX", 1, 1 },
    { u"HEX2BIN", 1, 1 },
    { u"BIN2HEX", 1, 1 },
    { u"DEC2OCT", 1, 1 },
    { u"OCT2DEC", 1, 1 },
    { u"HEX2OCT", 1, 1 },
    { u"OCT2HEX", 1, 1 },
    { u"BIN2OCT", 1, 1 },
    { u"OCT2BIN", 1, 1 },
    { u"WEEKNUM", 1, 2 },
    { u"YEARFRAC", 2, 3 },
    { u"EOMONTH", 2, 2 },
    { u"MROUND", 2, 2 },
};

// Upper-cases a to z and returns every other character as it is, so digits, dots, underscores and
// letters such as é compare by exact value. The result does not depend on the locale.
char16_t FoldAscii(char16_t c)
{
    // The subtraction and addition are done in int, hence the cast back. For u'q' the distance
    // from u'a' is 16, and 16 past u'A' is u'Q'.
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The table's names are upper-case ASCII: folding ASCII letters of the
// given name is the whole case-insensitive match.
bool MatchesUpper(std::u16string_view name, std::u16string_view upper)
{
    // Different lengths cannot match, since folding never changes the length. This keeps SUM from
    // matching the start of SUMIF, and it makes upper[i] valid for each i the loop reaches.
    if (name.size() != upper.size())
        return false;
    // Stops at the first difference. For "sUm" against "SUM" the folded characters are S, U and M,
    // so the loop runs to its end and the names match.
    for (size_t i = 0; i < name.size(); ++i) {
        if (FoldAscii(name[i]) != upper[i])
            return false;
    }
    return true;
}

} // namespace

// Each output pointer may be null when the caller has no use for that value. The name handed out
// is a view of a literal in the table, so it stays valid for the whole run of the program and must
// not be freed. Number 4, for example, gives SUM with least 1 and greatest kNoLimit.
bool XLSFunctionMapper::FtabToName(uint32_t number, std::u16string_view* name, int16_t* least, int16_t* greatest)
{
    // The range test has to come first, because the null test already reads the row. The table
    // ends at 379, so 380 fails the first test, while 202 passes it and fails the second as a gap.
    // kCalledByName is far beyond the end and fails too, so it cannot be turned back into a name.
    if (number >= std::size(kFunctions) || !kFunctions[number].name)
        return false;
    // Number 255 is an ordinary row at this point and yields NAMED.FUNCTION. A caller that wants
    // the real name of a function called by name has to treat kNamedFunction separately.
    const FunctionEntry& entry = kFunctions[number];
    if (name)
        *name = entry.name;
    if (least)
        *least = entry.least;
    if (greatest)
        *greatest = entry.greatest;
    // Reached only with a named row, so the outputs are either all set, as far as they were asked
    // for, or all left alone.
    return true;
}

// Searches row by row, the numbered table before the names without a number, so a name present in
// both would get its number. Any of the output pointers may be null, and when the result is false
// none of them has been written. A name with the "_xlfn." prefix is not found here unless
// LookupNamedFunction has removed it.
bool XLSFunctionMapper::NameToFtab(std::u16string_view name, uint32_t* number, int16_t* least, int16_t* greatest)
{
    // No row has an empty name, so the search could not succeed; this spares both passes.
    if (name.empty())
        return false;
    // The loop index is the function number itself, which is why the match below hands out i.
    for (uint32_t i = 0; i < std::size(kFunctions); ++i) {
        // The null test guards the conversion to a string view, which would otherwise read through
        // the null pointer of a gap. "vlookup" passes here at row 102 and gives 102, 1 and
        // kNoLimit.
        if (kFunctions[i].name && MatchesUpper(name, kFunctions[i].name)) {
            if (number)
                *number = i;
            if (least)
                *least = kFunctions[i].least;
            if (greatest)
                *greatest = kFunctions[i].greatest;
            return true;
        }
    }
    // Reached only when no numbered function has the name. "hex2dec", for instance, runs through
    // the whole first table and matches here with 1 and 1 as its counts.
    for (const NamedEntry& entry : kNamedOnly) {
        if (MatchesUpper(name, entry.name)) {
            // This value marks the case and is no index into kFunctions. It also differs from
            // kNamedFunction, so a caller must compare with kCalledByName to learn that the
            // function has to be called by name.
            if (number)
                *number = kCalledByName;
            if (least)
                *least = entry.least;
            if (greatest)
                *greatest = entry.greatest;
            return true;
        }
    }
    // Neither table has the name. The outputs still hold whatever the caller put there, so the
    // result must be checked before they are used.
    return false;
}

// Does no table search, whatever its name suggests: it only cuts the prefix and returns a copy
// that does not depend on the caller's buffer. The rest keeps its case, so "_xlfn.Stdev.S" gives
// "Stdev.S", and a name without the prefix comes back unchanged.
std::u16string XLSFunctionMapper::LookupNamedFunction(std::u16string_view name)
{
    // In upper case because MatchesUpper folds only its first argument. The underscore and the dot
    // are not letters and must match exactly.
    constexpr std::u16string_view prefix = u"_XLFN.";
    // The prefix is cut once, so a doubled one leaves the second in place. A name that is the
    // prefix and nothing more gives an empty string, which NameToFtab then rejects.
    if (name.size() >= prefix.size() && MatchesUpper(name.substr(0, prefix.size()), prefix))
        return std::u16string(name.substr(prefix.size()));
    return std::u16string(name);
}

} // namespace kelmo
