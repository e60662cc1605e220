// The page's two languages: which one to show, and its texts with numbers
// and sizes written as that language writes them.
import { texts_en } from './texts_en.js';
import { texts_ja } from './texts_ja.js';

export const language_tables = { en: texts_en, ja: texts_ja };

// The language remembered from the switch, else the first of the browser's
// languages that the page speaks, else English.
export function pick_language(remembered, browser_languages) {
  if (Object.hasOwn(language_tables, remembered ?? '')) return remembered;
  for (const tag of browser_languages ?? []) {
    const base = String(tag).toLowerCase().split('-')[0];
    if (Object.hasOwn(language_tables, base)) return base;
  }
  return 'en';
}

// The texts of one language: text(key, ...values) gives the text, numbers
// among the values written with that language's separators.
export function make_texts(language) {
  const table = language_tables[language] ?? texts_en;
  const numbers = new Intl.NumberFormat(language);
  const number = (n) => numbers.format(n);
  const text = (key, ...values) => {
    const entry = table[key];
    if (entry === undefined) throw new Error(`no text ${key} in ${language}`);
    return typeof entry === 'function' ? entry(...values) : entry;
  };
  // Decimal units, as file managers give sizes.
  const size = (n) => {
    if (n < 1000) return text('bytes', number(n));
    const units = ['kB', 'MB', 'GB'];
    let value = n / 1000;
    let unit = 0;
    while (value >= 999.95 && unit < units.length - 1) {
      value /= 1000;
      unit++;
    }
    return `${value.toLocaleString(language, { minimumFractionDigits: 1, maximumFractionDigits: 1 })} ${units[unit]}`;
  };
  // A short time in milliseconds: "0.0 s" reads as no time at all.
  const seconds = (ms) => {
    if (ms < 1000) return language === 'ja' ? `${Math.round(ms)} ミリ秒` : `${Math.round(ms)} ms`;
    const value = (ms / 1000).toLocaleString(language, { minimumFractionDigits: 1, maximumFractionDigits: 1 });
    return language === 'ja' ? `${value} 秒` : `${value} s`;
  };
  const cause = (name) => table.causes[name] ?? table.causes.internal_error;
  return { language, text, number, size, seconds, cause };
}
