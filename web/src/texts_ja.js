// ページが表示するすべての日本語テキスト（キーは英語の表と同じ）。
export const texts_ja = {
  language_name: '日本語',
  title: 'cardset：デッキからカードのセットを配る',
  // 文と文のあいだ（日本語では空けない）。
  sentence_gap: '',
  language_group: '言語',
  tagline:
    '1行に1枚のカードを書いたデッキファイルから、カードのセットを配ります。コンソール版の cardset と1バイトも違わないファイルを作ります。データはこのコンピューターの外に出ません。配る処理はこのブラウザーの中で行われ、このページはどこにも通信しません。',
  form_legend: 'デッキと設定',
  deck_file: 'デッキファイル',
  deck_note_empty: '1行に1枚のカード。シングルバイトか Shift_JIS のテキストです。ページのどこにファイルをドロップしても選べます。',
  deck_counting: (name) => `${name} のカードを数えています…`,
  deck_counted: (name, cards, size) => `${name}：カード ${cards} 枚、${size}。`,
  deck_reach: (probability) =>
    `どのセットも最初のカードから配り始めます。デッキ全体から配るには、引く確率をおよそ ${probability}（1セットの枚数 ÷ カードの枚数）にしてください。`,
  use_reach: (probability) => `${probability} にする`,
  axis_first: '1 枚目',
  axis_last: (cards) => `${cards} 枚目`,
  deck_count_failed: (name, why) => `${name}：${why}`,
  deck_utf16: (name) =>
    `${name} は UTF-16（メモ帳の「Unicode」）のテキストなので、cardset では読めません（1バイトおきにカードが切れてしまいます）。メモ帳の「名前を付けて保存」で文字コードを ANSI、Shift_JIS または UTF-8 にして保存し直し、もう一度選んでください。`,
  settings_utf16: (name) =>
    `${name} は UTF-16（メモ帳の「Unicode」）のテキストなので、cardset では読めません。ANSI か UTF-8 で保存し直し、もう一度選んでください。`,
  draw_probability: '引く確率',
  draw_probability_hint: '0 から 1 まで。',
  cards_per_set: '1セットの枚数',
  cards_per_set_hint: '整数。',
  set_count: 'セット数',
  set_count_hint: '1セットにつき1ファイル。',
  values_note: (probability, cards, sets) =>
    `この設定で配ります：引く確率 ${probability}、1セット ${cards} 枚、${sets} セット。`,
  deal: '配る',
  cancel: '中止',
  more_settings: '設定ファイルとティック',
  settings_file: '設定ファイル',
  settings_file_hint:
    '省略可。上の3つの設定の代わりに、コンソール版用の config.txt を使います。そのファイルとデッキを置いたフォルダーでコンソール版を実行したときと同じ動きをします。',
  clear_settings_file: '上の設定を使う',
  tick: 'ティック',
  tick_hint:
    '省略可。配り方の種になる 0 から 4294967295 までの整数です。空欄ならページが自分で決めます。ティック、デッキ、設定が同じなら、同じセットが配られます。',
  choose_deck: '先にデッキファイルを選んでください。',
  tick_invalid: 'ティック：0 から 4294967295 までの整数を入れるか、空欄にしてください。',
  field_empty: (label) => `${label}：値を入れてください。`,
  field_invalid_decimal: (label, text) => `${label}：${text} は小数として読めません（0.5 や 5e-3 のように書きます）。`,
  field_invalid_integer: (label, text) => `${label}：${text} は -2147483648 から 2147483647 までの整数として読めません。`,
  field_split: (label, text, read_as, rest, next) =>
    `${label}：${text} は ${read_as} と読まれ、${rest} は${next}として読まれてしまいます。値を1つだけ入れてください。`,
  field_split_last: (label, text, read_as, rest) =>
    `${label}：${text} は ${read_as} と読まれ、${rest} は無視されます。値を1つだけ入れてください。`,
  field_next_draw_probability: '引く確率',
  field_next_cards_per_set: '1セットの枚数',
  field_next_set_count: 'セット数',
  settings_values_note: (count) =>
    count === 4 ? '' : `config.txt には必要な4つの値のうち ${count} つしかありません。このままでは失敗します。`,
  result_heading: '結果',
  status_ready: 'デッキファイルを選んで「配る」を押してください。',
  status_dealing: (tick) => `ティック ${tick} で配っています…`,
  status_cancelled: '中止しました。ファイルは作られていません。',
  status_failed: '失敗しました。ファイルは作られていません。',
  status_dealt: (sets, seconds, memory) =>
    `${sets} セットを ${seconds} で配りました` + (memory ? `（使用メモリー ${memory}）。` : '。'),
  progress_label: 'デッキの読み込み',
  progress_text: (read, size, sets, seconds) =>
    `デッキ ${size ? `${size} のうち ${read}` : read} を読み込み、${sets} セットを書き出しました（${seconds} 経過）。`,
  why: (words) => `理由：${words}`,
  too_big_hint:
    'コンソール版の cardset なら、この大きさのデッキも配れます。この実行の config.txt をデッキファイルと同じフォルダーに置き、そこで cardset を実行してください。',
  deck_changed:
    'デッキファイルが選んだ後にディスク上で変更されたため、ブラウザーがこのページに読ませなくなりました。もう一度選び直してから「配る」を押してください。',
  name_not_found: (name, chosen) =>
    `config.txt はデッキを「${name}」と指定していますが、その名前のファイルは選ばれていません` +
    (chosen ? `（選ばれているデッキは「${chosen}」です）。` : '。'),
  long_line: (line, bytes) => `${line} 行目が ${bytes} バイトあります。1枚のカードは 2047 バイトまでです。`,
  start_failed: (step, message) => `ページの処理が失敗しました（${step}）：${message}`,
  step_start: '起動',
  step_deal: '配る処理',
  step_collect: '結果の受け取り',
  step_count: 'カードの数え上げ',
  step_zip: '.zip の作成',
  tick_used: (tick) => `使ったティック：${tick}。`,
  repeat_tick: 'このティックをもう一度使う',
  run_config_summary: 'この実行の config.txt',
  download_all: 'すべてダウンロード（.zip）',
  print: 'セットを印刷',
  picture_heading: 'セットはデッキのどこから来たか',
  picture_hint: (cards) =>
    `1行が1セットです。左端がデッキの最初のカード、右端が ${cards} 枚目で、カードを引いた位置に印が付きます。`,
  picture_hint_grouped: (cards, per_row) =>
    `1行に ${per_row} セットをまとめています。左端がデッキの最初のカード、右端が ${cards} 枚目で、多く引いた位置ほど印が濃くなります。`,
  picture_label: (sets, first, last, share) =>
    `デッキ上のセットの図：${sets}は ${first} 枚目から ${last} 枚目まで、デッキの ${share} の範囲から引きました。`,
  picture_words: '図の内容を文章で見る',
  picture_row_set: (set, first, last, share) => `セット ${set}：${first} 枚目から ${last} 枚目まで（デッキの先頭 ${share}）。`,
  picture_row_sets: (from, to, first, last, share) =>
    `セット ${from}〜${to}：${first} 枚目から ${last} 枚目まで（デッキの先頭 ${share}）。`,
  picture_row_empty: (set) => `セット ${set}：カードなし。`,
  picture_all_sets: (count) => (count === 1 ? 'セット' : `全 ${count} セット`),
  report_heading: 'レポート',
  report_more: (lines) => `レポートの最初の ${lines} 行を表示しています。この実行の config.txt とティックで全体を再現できます。`,
  sets_heading: 'セットファイル',
  preview_encoding: 'カードの表示に使う文字コード',
  preview_hint: 'ここでの文字コードは画面表示のためだけのものです。ダウンロードされるファイルのバイトは変わりません。',
  guessed: (label) => `（推定：${label}）`,
  encoding_guess: 'セットから推定',
  encoding_shift_jis: 'Shift_JIS',
  'encoding_windows-1252': 'シングルバイト（Windows-1252）',
  'encoding_utf-8': 'UTF-8',
  set_cards: (cards) => `${cards} 枚`,
  download_set: (name) => `${name} をダウンロード`,
  cards_of: (name) => `${name} のカード`,
  preview_more: (lines) => `最初の ${lines} 枚を表示しています。ダウンロードしたファイルにはすべて入っています。`,
  sets_more: (shown, total) => `${total} セットのうち ${shown} セットを表示しています。「すべてダウンロード（.zip）」にはすべてのセットファイルが入っています。`,
  more_sets: (count) => `さらに ${count} セットを表示`,
  print_set: (name, cards) => `${name}（${cards} 枚）`,
  print_more: (shown, total) => `${total} セットのうち最初の ${shown} セットを印刷します。.zip にはすべて入っています。`,
  config_heading: '同じ内容の config.txt',
  config_note_fields:
    'コンソール版で使うには、これを config.txt としてデッキファイルと同じフォルダーに保存し、そのフォルダーで cardset を実行してください。',
  config_note_no_deck: '1行目はデッキファイルの名前です。デッキファイルを選んでください。',
  config_note_renamed: (name, dealt) =>
    `config.txt には「${name}」という名前を書けません（空白で名前が切れるか、設定ファイル自身の名前です）。そのためページは「${dealt}」という名前で配ります。コンソール版で使うときは、ファイルをこの名前にしてください。`,
  config_note_settings_file: '選んだ設定ファイルを、ページが読んだとおりに表示しています。デッキファイルはここに書かれた名前である必要があります。',
  drop_here: 'デッキファイルか config.txt をドロップして選ぶ',
  bytes: (n) => `${n} バイト`,
  causes: {
    none: '',
    settings_unavailable: 'config.txt が渡されていないか、読めません。',
    setting_invalid:
      'config.txt の値が足りないか、形式か範囲が正しくありません。デッキファイル名、小数、-2147483648 から 2147483647 までの整数2つの、4つの値が必要です。',
    deck_name_too_long: 'デッキファイルの名前が 256 バイト以上あります。',
    deck_not_opened: 'config.txt が指定するデッキファイルが見つからないか、開けません。',
    deck_unreadable: 'デッキファイルを最後まで読めません。',
    deck_line_too_long: 'デッキに 2047 バイトより長い行があります（改行の有無は問いません）。',
    deck_too_small: 'デッキのカードが1セットの枚数より少なくなっています。',
    sets_cannot_complete:
      'すべてのセットを作り終えることができません。1セットの枚数かセット数を減らすか、引く確率を上げてください（引く確率が負だとセットは完成しません）。',
    set_file_failed: 'セットファイルを作成または書き込みできません。',
    out_of_memory:
      'メモリーが足りなくなりました。このブラウザーがページに使わせるのは 4 GiB までです。小さなデッキを使うか、この制限のないコンソール版を使ってください。',
    internal_error: 'モジュールが予期せず停止しました。cardset の不具合です。お手数ですが報告してください。',
  },
};
