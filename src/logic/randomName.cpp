/*
 * Makes a random character name for a sex code, 1 or 2, in one of two styles. random draws the
 * style first: mostly it hands over to chineseName, which joins a family name and a given name
 * from the client's name lists, and otherwise it joins two entries of the English lists below.
 * Both styles draw their list entries through the pick overloads, and nothing is kept between
 * calls.
 */
#include "logic/randomName.h"

#include <vector>

#include "client/name.h"
#include "platform/engine/random.h"

namespace logic::randomName {

namespace {

namespace draw = platform::engine::random;

// First names for any sex code but 1. Some entries, such as Kelly and Kennedy, are also surnames
// in kEname3, so a doubled name like KellyKelly can come up.
const EnglishList kEname1 = {
    "Mary", "Patricia", "Jennifer", "Linda", "Elizabeth", "Barbara", "Susan", "Jessica", "Sarah",
    "Karen", "Nancy", "Lisa", "Betty", "Margaret", "Sandra", "Ashley", "Kimberly", "Emily", "Donna",
    "Michelle", "Dorothy", "Carol", "Amanda", "Melissa", "Deborah", "Stephanie", "Rebecca",
    "Sharon", "Laura", "Cynthia", "Kathleen", "Amy", "Shirley", "Angela", "Helen", "Anna", "Brenda",
    "Pamela", "Nicole", "Emma", "Samantha", "Katherine", "Christine", "Debra", "Rachel",
    "Catherine", "Carolyn", "Janet", "Ruth", "Maria", "Heather", "Diane", "Virginia", "Julie",
    "Joyce", "Victoria", "Olivia", "Kelly", "Christina", "Lauren", "Joan", "Evelyn", "Judith",
    "Megan", "Cheryl", "Andrea", "Hannah", "Martha", "Jacqueline", "Frances", "Gloria", "Ann",
    "Teresa", "Kathryn", "Sara", "Janice", "Jean", "Alice", "Madison", "Doris", "Abigail", "Julia",
    "Judy", "Grace", "Denise", "Amber", "Marilyn", "Beverly", "Danielle", "Theresa", "Sophia",
    "Marie", "Diana", "Brittany", "Natalie", "Isabella", "Charlotte", "Rose", "Alexis", "Kayla",
    "Lily", "Ella", "Chloe", "Zoe", "Nora", "Hazel", "Violet", "Aurora", "Stella", "Lucy", "Audrey",
    "Claire", "Skylar", "Paisley", "Savannah", "Bella", "Naomi", "Elena", "Sadie", "Ivy", "Alyssa",
    "Caroline", "Kennedy", "Gabriella", "Ruby", "Eva", "Autumn", "Quinn", "Piper", "Serenity",
    "Willow", "Everly", "Cora", "Kinsley", "Lydia", "Clara", "Madeline", "Peyton", "Eliana",
    "Delilah", "Vivian", "Hailey", "Jade", "Maya", "Leah", "Iris", "Esther", "Fiona", "Gwen",
    "Holly", "Irene", "Joy", "Kate", "Lena", "Mabel", "Nina", "Opal", "Pearl", "Rita", "Sylvia",
    "Tessa", "Ursula", "Vera", "Wendy", "Yvonne", "Agnes", "Bonnie", "Cecilia", "Daisy", "Edith",
    "Flora", "Gemma", "Harriet", "Ingrid", "Josephine", "Lillian", "Miriam", "Nadia", "Olive",
    "Phoebe", "Rosalind", "Sienna", "Thea", "Una", "Valerie", "Winifred", "Zara", "Beatrice",
    "Camille", "Dahlia", "Eloise", "Freya", "Greta", "Heidi", "Imogen", "Juliet", "Louisa",
    "Matilda", "Nell", "Priscilla",
};
// First names for sex code 1. Each entry is one slot of the draw, so a name entered twice would
// fill two slots. James, Thomas and others also stand in kEname3.
const EnglishList kEname2 = {
    "James", "Robert", "John", "Michael", "David", "William", "Richard", "Joseph", "Thomas",
    "Charles", "Christopher", "Daniel", "Matthew", "Anthony", "Mark", "Donald", "Steven", "Paul",
    "Andrew", "Joshua", "Kenneth", "Kevin", "Brian", "George", "Timothy", "Ronald", "Edward",
    "Jason", "Jeffrey", "Ryan", "Jacob", "Gary", "Nicholas", "Eric", "Jonathan", "Stephen", "Larry",
    "Justin", "Scott", "Brandon", "Benjamin", "Samuel", "Gregory", "Alexander", "Frank", "Patrick",
    "Raymond", "Jack", "Dennis", "Jerry", "Tyler", "Aaron", "Jose", "Adam", "Nathan", "Henry",
    "Douglas", "Zachary", "Peter", "Kyle", "Ethan", "Walter", "Noah", "Jeremy", "Christian",
    "Keith", "Roger", "Terry", "Gerald", "Harold", "Sean", "Austin", "Carl", "Arthur", "Lawrence",
    "Dylan", "Jesse", "Jordan", "Bryan", "Billy", "Joe", "Bruce", "Gabriel", "Logan", "Albert",
    "Willie", "Alan", "Juan", "Wayne", "Elijah", "Randy", "Roy", "Vincent", "Ralph", "Eugene",
    "Russell", "Bobby", "Mason", "Philip", "Louis", "Liam", "Oliver", "Lucas", "Levi", "Sebastian",
    "Mateo", "Owen", "Theodore", "Aiden", "Leo", "Jackson", "Grayson", "Luke", "Isaac", "Lincoln",
    "Hudson", "Ezra", "Miles", "Asher", "Caleb", "Julian", "Hunter", "Wyatt", "Landon", "Connor",
    "Eli", "Colton", "Jaxon", "Nolan", "Cameron", "Carter", "Adrian", "Dominic", "Easton", "Axel",
    "Brooks", "Ian", "Silas", "Ryder", "Rowan", "Declan", "Emmett", "Finn", "Felix", "Graham",
    "Hugo", "Jasper", "Kai", "Marcus", "Oscar", "Quentin", "Rhys", "Simon", "Tobias", "Victor",
    "Wesley", "Xavier", "Yusuf", "Zane", "Abel", "Barry", "Clarence", "Dean", "Edgar", "Floyd",
    "Gordon", "Howard", "Irving", "Jerome", "Lloyd", "Martin", "Neil", "Otis", "Percy", "Rufus",
    "Stanley", "Trevor", "Vernon", "Warren", "Alfred", "Byron", "Cyril", "Desmond", "Elliot",
    "Franklin", "Gilbert", "Harvey", "Ivan", "Jonah", "Kenny", "Leon", "Milton", "Norman", "Oswald",
    "Preston", "Reginald", "Sidney", "Thaddeus", "Ulysses", "Wilbur",
};
// Surnames, shared by both sexes. Entries in the three lists are plain ASCII letters without
// spaces, so a joined name is too, and its length in bytes equals its length in characters. The
// longest possible join has 21, as in ChristopherWashington; a longer entry would raise that.
const EnglishList kEname3 = {
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez",
    "Martinez", "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore",
    "Jackson", "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Sanchez", "Clark",
    "Ramirez", "Lewis", "Robinson", "Walker", "Young", "Allen", "King", "Wright", "Scott", "Torres",
    "Nguyen", "Hill", "Flores", "Green", "Adams", "Nelson", "Baker", "Hall", "Rivera", "Campbell",
    "Mitchell", "Carter", "Roberts", "Gomez", "Phillips", "Evans", "Turner", "Diaz", "Parker",
    "Cruz", "Edwards", "Collins", "Reyes", "Stewart", "Morris", "Morales", "Murphy", "Cook",
    "Rogers", "Gutierrez", "Ortiz", "Morgan", "Cooper", "Peterson", "Bailey", "Reed", "Kelly",
    "Howard", "Ramos", "Kim", "Cox", "Ward", "Richardson", "Watson", "Brooks", "Chavez", "Wood",
    "James", "Bennett", "Gray", "Mendoza", "Ruiz", "Hughes", "Price", "Alvarez", "Castillo",
    "Sanders", "Patel", "Myers", "Long", "Ross", "Foster", "Jimenez", "Powell", "Jenkins", "Perry",
    "Russell", "Sullivan", "Bell", "Coleman", "Butler", "Henderson", "Barnes", "Gonzales", "Fisher",
    "Vasquez", "Simmons", "Romero", "Jordan", "Patterson", "Alexander", "Hamilton", "Graham",
    "Reynolds", "Griffin", "Wallace", "Moreno", "West", "Cole", "Hayes", "Bryant", "Herrera",
    "Gibson", "Ellis", "Tran", "Medina", "Aguilar", "Stevens", "Murray", "Ford", "Castro",
    "Marshall", "Owens", "Harrison", "Fernandez", "McDonald", "Woods", "Washington", "Kennedy",
    "Wells", "Vargas", "Henry", "Chen", "Freeman", "Webb", "Tucker", "Guzman", "Burns", "Crawford",
    "Olson", "Simpson", "Porter", "Hunter", "Gordon", "Mendez", "Silva", "Shaw", "Snyder", "Mason",
    "Dixon", "Munoz", "Hunt", "Hicks", "Holmes", "Palmer", "Wagner", "Black", "Robertson", "Boyd",
    "Rose", "Stone", "Salazar", "Fox", "Warren", "Mills", "Meyer", "Rice", "Schmidt", "Garza",
    "Daniels", "Ferguson", "Nichols", "Stephens", "Soto", "Weaver", "Ryan", "Gardner", "Payne",
    "Grant", "Dunn", "Kelley", "Spencer", "Hawkins",
};

// Returns a copy of one entry. The emptiness test comes first because an empty list would give the
// draw an upper bound of -1 and leave nothing to index.
std::string pick(const std::vector<std::string>& list) {
    if (list.empty()) return "";
    return list[static_cast<std::size_t>(draw::intIn(0, static_cast<int>(list.size()) - 1))];
}

// Needs a list that is not empty, which holds for the three constants it is used on. The view it
// returns points into the list rather than owning text, so the list must outlive it; these
// constants last for the whole run.
std::string_view pick(const EnglishList& list) {
    return list[static_cast<std::size_t>(draw::intIn(0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

// The three accessors hand out the constants by reference, without a copy; random reads the
// constants directly.
const EnglishList& ename1() { return kEname1; }
const EnglishList& ename2() { return kEname2; }
const EnglishList& ename3() { return kEname3; }

// Returns either a family name with a given name or nothing. A sex code other than 1 or 2 is
// turned away before any draw, so it uses up no random numbers.
std::string chineseName(int sex) {
    if (sex != 1 && sex != 2) return "";
    // The leading :: makes the lookup start at the global namespace, so a namespace called name
    // inside logic could not capture these calls.
    const std::string family = pick(::name::name1());
    // Each sex has two lists of given names, and this draw chooses between them with one number
    // out of two. The lists are thus chosen evenly whatever their sizes, and an entry of the
    // shorter list comes up more often than one of the longer.
    const bool first = draw::intIn(1, 2) == 1;
    // For sex 1 a draw of 1 takes name2 and a draw of 2 takes name4; for sex 2 they take name3 and
    // name5.
    const std::vector<std::string>& given = sex == 1 ? (first ? ::name::name2() : ::name::name4())
                                                     : (first ? ::name::name3() : ::name::name5());
    // Without this test an empty list would yield half a name, since pick gives an empty text for
    // it.
    if (family.empty() || given.empty()) return "";
    return family + pick(given);
}

// An empty result of chineseName is passed on as it is, with no fallback to an English name, so
// callers must be ready for an empty text.
std::string random(int sex) {
    // With both bounds included there are 101 values, and 81 of them, 0 to 80, choose the Chinese
    // style: about four names in five.
    if (draw::intIn(0, 100) <= 80) return chineseName(sex);
    // The view is copied into a string of its own here, because the surname is appended to it and
    // the list entry must stay unchanged.
    std::string english(pick(sex == 1 ? kEname2 : kEname1));
    // No space goes between the parts: Mary and Smith become MarySmith.
    english += pick(kEname3);
    return english;
}

}  // namespace logic::randomName
